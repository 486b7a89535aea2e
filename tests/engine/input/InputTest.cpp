/*
 * Checks that the static Input calls answer from the InputSystem of the runtime that is alive at
 * the moment, and that a new runtime takes over no pressed button from the one before it. Values
 * go in through the system's setters, and a Tick runs before they are read.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "tests/common/World.h"

namespace engine {
namespace {

TEST(Input, FacadeReadsTheCurrentRuntimesSystem) {
    testing::World world;
    auto& input = world.runtime().Get<InputSystem>();
    input.SetButton("Reload", true);
    input.SetKey(50, true);
    input.SetAxisRaw("Horizontal", -1.0f);
    input.SetPointer({12, 34}, true);
    world.runtime().Tick(0.1);
    EXPECT_TRUE(Input::GetButton("Reload"));
    EXPECT_TRUE(Input::GetButtonDown("Reload"));
    EXPECT_TRUE(Input::GetKeyDown(50));
    // One 0.1 s tick takes the smoothed axis 0.3 of the way from 0 to -1, while the raw axis is at
    // -1 already.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vector3{12, 34, 0}));
    EXPECT_EQ(Input::GetAxis("Unknown"), 0.0f);
}

TEST(Input, EachRuntimeStartsWithNothingPressed) {
    {
        testing::World first;
        first.runtime().Get<InputSystem>().SetButton("Jump", true);
        first.runtime().Tick(0.1);
        ASSERT_TRUE(Input::GetButton("Jump"));
    }
    testing::World second;
    second.runtime().Tick(0.1);
    EXPECT_FALSE(Input::GetButton("Jump"));
}

}  // namespace
}  // namespace engine
