/*
 * Checks that a TouchButton turns a touch in its area into a named button and a key code on the
 * InputSystem. Touches carry a pointer id, and the press belongs to the id that began it until
 * that one lifts. Edges such as GetButtonDown last one frame, so the tests call Frame between a
 * change and the checks on it.
 */
#include "engine/input/TouchButton.h"

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/Joystick.h"
#include "tests/common/World.h"

namespace engine {
namespace {

struct TouchButtonTest : ::testing::Test {
    void SetUp() override {
        input.SetScreenSize({1000, 500});
        button.area = {0.8f, 0, 0.2f, 0.2f};  // x 800..1000, y 0..100
        button.buttonName = "Jump";
        button.keyCode = 105;
    }
    void Frame() { world.runtime().Tick(0.05); }
    // Declared first because input and button are initialised from it.
    testing::World world;
    InputSystem& input = world.runtime().Get<InputSystem>();
    TouchButton& button = world.Add<TouchButton>("JumpButton");
};

TEST_F(TouchButtonTest, HoldsItsButtonAndKeyWhileTouched) {
    input.SetPointer({900, 50}, true, 1);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetKeyDown(105));
    EXPECT_TRUE(button.IsPressed());
    // Sliding off does not let go: the press belongs to the button until it ends.
    input.SetPointer({500, 300}, true, 1);
    Frame();
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    input.SetPointer({500, 300}, false, 1);
    Frame();
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_TRUE(input.GetKeyUp(105));
}

TEST_F(TouchButtonTest, TapShorterThanAFrameStillPresses) {
    input.SetPointer({900, 50}, true, 2);
    input.SetPointer({900, 50}, false, 2);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetKeyDown(105));
    // The finger has lifted before the frame ran, so the button is not held, yet the down edge is
    // still reported for one frame.
    EXPECT_FALSE(input.GetButton("Jump"));
    Frame();
    EXPECT_FALSE(input.GetButtonDown("Jump"));
}

TEST_F(TouchButtonTest, TouchOutsideDoesNothingAndTwoFingersActIndependently) {
    auto& stick = world.Add<Joystick>("Stick");
    stick.area = {0, 0, 0.5f, 1};
    input.SetPointer({100, 100}, true, 0);  // on the stick
    // x = 700 lies between the stick's right edge at 500 and the button's left edge at 800, so
    // neither control covers it.
    input.SetPointer({700, 50}, true, 1);   // beside the button
    Frame();
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_TRUE(stick.IsHeld());
    input.SetPointer({950, 20}, true, 2);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(stick.IsHeld());
}

TEST_F(TouchButtonTest, HostKeyStaysHeldWhileTheButtonIsIdle) {
    input.SetKey(105, true);
    Frame();
    Frame();
    // An idle button must not write "released" over a key the host holds. Two frames are run so
    // that a release made in the second one would show as well.
    EXPECT_TRUE(input.GetKey(105));
    EXPECT_FALSE(input.GetKeyUp(105));
}

}  // namespace
}  // namespace engine
