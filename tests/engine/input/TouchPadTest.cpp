/*
 * Checks that a TouchPad publishes the movement of a drag since the last frame, not its distance
 * from the press, on the Mouse X and Mouse Y axes.
 */
#include "engine/input/TouchPad.h"

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "tests/common/World.h"

namespace engine {
namespace {

TEST(TouchPad, PublishesDragInScreenHeightsTimesSensitivity) {
    testing::World world;
    auto& input = world.runtime().Get<InputSystem>();
    input.SetScreenSize({1000, 500});
    auto& pad = world.Add<TouchPad>("Look");
    pad.area = {0.5f, 0, 0.5f, 1};
    pad.sensitivity = 2.0f;
    input.SetPointer({600, 100}, true);
    world.runtime().Tick(0.05);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    input.SetPointer({650, 75}, true);
    world.runtime().Tick(0.05);
    // Both axes are divided by the height of 500, not by the width for x: 50 px gives 0.2 and -25
    // px gives -0.1 at a sensitivity of 2.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 50.0f / 500.0f * 2.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -25.0f / 500.0f * 2.0f);
    // Held still: the look axes fall to 0 at once.
    world.runtime().Tick(0.05);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
}

}  // namespace
}  // namespace engine
