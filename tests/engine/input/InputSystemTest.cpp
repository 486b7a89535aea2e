/*
 * Feeds host input into the input system and checks what game code reads after a tick. Setters are
 * called between frames and the getters are read after Frame, so several changes can fall within
 * one frame and their edges must not be lost. Buttons and keys are checked for down, held and up
 * states, axes for raw, smoothed and per-frame values, and pointers for movement and presses.
 */
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include "tests/common/World.h"

namespace engine {
namespace {

// Input set before Frame is read after it. The world comes first because input refers to a system
// inside its runtime.
class InputSystemTest : public ::testing::Test {
protected:
    testing::World world;
    InputSystem& input = world.runtime().Get<InputSystem>();
    void Frame(double dt = 0.1) { world.runtime().Tick(dt); }
};



TEST_F(InputSystemTest, ButtonDownOnlyOnThePressFrame) {
    input.SetButton("Jump", true);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButton("Jump"));
    EXPECT_FALSE(input.GetButtonUp("Jump"));
    // Held on: no second Down, even when the host repeats the same state.
    input.SetButton("Jump", true);
    Frame();
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    EXPECT_TRUE(input.GetButton("Jump"));
    input.SetButton("Jump", false);
    Frame();
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    Frame();
    EXPECT_FALSE(input.GetButtonUp("Jump"));
}

// Both edges are reported in the same frame although the held state is already false; sampling
// just the final state would lose the press.
TEST_F(InputSystemTest, PressAndReleaseInsideOneFrameGivesOneDownFrame) {
    input.SetButton("Run", true);
    input.SetButton("Run", false);
    input.SetKey(105, true);
    input.SetKey(105, false);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Run"));
    EXPECT_FALSE(input.GetButton("Run"));
    EXPECT_TRUE(input.GetButtonUp("Run"));
    EXPECT_TRUE(input.GetKeyDown(105));
    EXPECT_FALSE(input.GetKey(105));
    Frame();
    EXPECT_FALSE(input.GetButtonDown("Run"));
    EXPECT_FALSE(input.GetKeyDown(105));
    EXPECT_FALSE(input.GetButtonUp("Run"));
}

TEST_F(InputSystemTest, KeyCodesAreIndependent) {
    struct Case {
        int code;
        bool down;
    };
    // Key 105 is released without ever having been pressed, which must not produce a press.
    for (Case c : {Case{48, true}, Case{57, true}, Case{105, false}, Case{112, true}}) input.SetKey(c.code, c.down);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(48));
    EXPECT_TRUE(input.GetKey(57));
    EXPECT_FALSE(input.GetKey(105));
    EXPECT_FALSE(input.GetKeyDown(105));
    EXPECT_TRUE(input.GetKey(112));
    EXPECT_FALSE(input.GetKey(49));
    input.SetKey(57, false);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(57));
    EXPECT_FALSE(input.GetKeyUp(48));
    EXPECT_TRUE(input.GetKey(48));
}

TEST_F(InputSystemTest, SmoothedAxisMovesThreeUnitsPerSecondOfRealTime) {
    // The time scale must not slow the axis down: it runs on real frame time.
    world.runtime().GetClock().timeScale = 0.0f;
    input.SetAxisRaw("Horizontal", 1.0f);
    struct Step {
        double dt;
        float expected;
    };
    // Each 0.1 s step adds 3 * 0.1 = 0.3; the fourth would reach 1.2 but stops at the raw value
    // 1.0.
    for (Step s : {Step{0.1, 0.3f}, Step{0.1, 0.6f}, Step{0.1, 0.9f}, Step{0.1, 1.0f}, Step{0.1, 1.0f}}) {
        Frame(s.dt);
        EXPECT_NEAR(input.GetAxis("Horizontal"), s.expected, 1e-5);
        EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    }
    // Released: gravity brings it back at the same rate.
    input.SetAxisRaw("Horizontal", 0.0f);
    Frame(0.1);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.7f, 1e-5);
    // Toward a partial deflection it stops at the raw value.
    input.SetAxisRaw("Horizontal", 0.5f);
    // A full step down from 0.7 would give 0.4 and overshoot, so the axis ends at 0.5.
    Frame(0.1);
    EXPECT_NEAR(input.GetAxis("Horizontal"), 0.5f, 1e-5);
}

TEST_F(InputSystemTest, SmoothedAxisSnapsToZeroWhenTheRawValueReverses) {
    input.SetAxisRaw("Vertical", 1.0f);
    Frame(1.0);
    ASSERT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
    input.SetAxisRaw("Vertical", -1.0f);
    Frame(0.1);
    // Straight through zero, then eased toward the new direction.
    EXPECT_NEAR(input.GetAxis("Vertical"), -0.3f, 1e-5);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), -1.0f);
}

TEST_F(InputSystemTest, RawAxisIsExactAndUnknownAxesReadZero) {
    // The value 1.7 shows that raw input is not clamped to the range -1 to 1.
    for (float v : {0.25f, -0.73f, 1.0f, 0.0f, 1.7f}) {
        input.SetAxisRaw("Horizontal", v);
        Frame(0.01);
        EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), v);
    }
    EXPECT_EQ(input.GetAxis("NoSuchAxis"), 0.0f);
    EXPECT_EQ(input.GetAxisRaw("NoSuchAxis"), 0.0f);
    EXPECT_FALSE(input.GetButton("NoSuchButton"));
}

// Look input is summed over the frame, 0.5 + 0.25 = 0.75, and starts from zero again in the next
// one, whereas other axes hold their raw value until it is set again. Smoothing would have allowed
// only 0.3 in this 0.1 s frame.
TEST_F(InputSystemTest, LookAxesAreUnsmoothedPerFrameDeltas) {
    input.SetAxisRaw("Mouse X", 0.5f);
    input.SetAxisRaw("Mouse X", 0.25f);
    input.SetAxisRaw("Mouse Y", -2.0f);
    Frame(0.1);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.75f);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 0.75f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -2.0f);
    // Nothing moved this frame.
    Frame(0.1);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
}

TEST_F(InputSystemTest, PrimaryPointerDrivesMouseButtonZeroAndItsOwnAxes) {
    input.pointerAxisScale = 0.1f;
    input.SetPointer({100, 200}, true);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    // The press itself is no movement.
    EXPECT_EQ(input.GetPointerAxis("Mouse X"), 0.0f);
    input.SetPointer({130, 190}, true);
    Frame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    // Movement is scaled by pointerAxisScale: (130 - 100) * 0.1 = 3 and (190 - 200) * 0.1 = -1.
    EXPECT_FLOAT_EQ(input.GetPointerAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input.GetPointerAxis("Mouse Y"), -1.0f);
    // The pointer's own axes are not the look axes the touch controls publish.
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.PointerPosition(), (Vector2{130, 190}));
    input.SetPointer({130, 190}, false);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.GetPointerAxis("Mouse X"), 0.0f);
}

// The pointer id is reused, so a new press must reset the reference position. The movement is 505
// - 500 = 5, not the 495 measured from where the previous touch ended.
TEST_F(InputSystemTest, NewTouchDoesNotJumpFromWhereTheLastOneEnded) {
    input.SetPointer({10, 10}, true, 3);
    Frame();
    input.SetPointer({10, 10}, false, 3);
    Frame();
    input.SetPointer({500, 400}, true, 3);
    input.SetPointer({505, 400}, true, 3);
    Frame();
    const PointerState* p = input.FindPointer(3);
    // Stops the test here if the pointer is missing, as the lines below dereference it.
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->pressed);
    EXPECT_EQ(p->delta, (Vector2{5, 0}));
    // The press position stays at the first contact even though the pointer moved within the same
    // frame.
    EXPECT_EQ(p->pressPosition, (Vector2{500, 400}));
}

}  // namespace
}  // namespace engine
