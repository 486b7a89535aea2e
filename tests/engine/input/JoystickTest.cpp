/*
 * Drives a Joystick on a 1000 x 500 screen through pointer positions set on the InputSystem, and
 * reads the outcome from the raw Horizontal and Vertical axes. A floating stick measures from
 * where it was pressed, so its tests give the press one frame and the drag a later one. The
 * fixture sets the dead zone to 0, which leaves the plain offset over radius visible.
 */
#include "engine/input/Joystick.h"

#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "tests/common/World.h"

namespace engine {
namespace {

struct JoystickTest : ::testing::Test {
    void SetUp() override {
        input.SetScreenSize({1000, 500});
        stick.area = {0, 0, 0.5f, 1};  // left half: x 0..500
        stick.radius = 100;
        stick.deadZone = 0;
    }
    void Frame() { world.runtime().Tick(0.05); }
    // Has to stay above input and stick: both are initialised from it, and members are built in
    // the order of declaration.
    testing::World world;
    InputSystem& input = world.runtime().Get<InputSystem>();
    Joystick& stick = world.Add<Joystick>("Stick");
};

TEST_F(JoystickTest, PublishesDragOffsetOverRadiusClampedToUnitLength) {
    struct Case {
        Vector2 drag;
        Vector2 expected;
    };
    const Case cases[] = {
        {{50, 0}, {0.5f, 0}},
        {{0, -25}, {0, -0.25f}},
        {{300, 0}, {1, 0}},
        {{300, 400}, {0.6f, 0.8f}},  // 500 px along (3, 4): unit length, direction kept
        {{-100, 100}, {-0.70710677f, 0.70710677f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drag " << c.drag.x << "," << c.drag.y);
        input.SetPointer({200, 250}, true);
        // This frame fixes the origin at (200, 250). The offset counts from there, so a drag of
        // {50, 0} over the radius of 100 gives 0.5.
        Frame();
        input.SetPointer(Vector2{200, 250} + c.drag, true);
        Frame();
        EXPECT_NEAR(input.GetAxisRaw("Horizontal"), c.expected.x, 1e-5);
        EXPECT_NEAR(input.GetAxisRaw("Vertical"), c.expected.y, 1e-5);
        EXPECT_LE(glm::length(stick.Value()), 1.0f + 1e-6f);
        // Letting go brings the axes back to exactly 0 and lets the next case's press set a fresh
        // origin.
        input.SetPointer(Vector2{200, 250} + c.drag, false);
        Frame();
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
        EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
    }
}

TEST_F(JoystickTest, DeadZoneReadsZeroAndRescalesTheRest) {
    stick.deadZone = 0.2f;
    input.SetPointer({200, 250}, true);
    Frame();
    input.SetPointer({215, 250}, true);  // 0.15 of the radius
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    input.SetPointer({260, 250}, true);  // 0.6: (0.6 - 0.2) / 0.8
    Frame();
    EXPECT_NEAR(input.GetAxisRaw("Horizontal"), 0.5f, 1e-5);
}

TEST_F(JoystickTest, OnlyPressesInsideItsAreaAreTaken) {
    input.SetPointer({700, 250}, true);  // right half
    Frame();
    input.SetPointer({600, 250}, true);  // dragged into the area: still not its pointer
    Frame();
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(JoystickTest, FixedStickMeasuresFromTheCentreOfItsArea) {
    stick.floating = false;  // centre (250, 250)
    // The press alone deflects a fixed stick: 50 px right of the centre over a radius of 100 is
    // 0.5.
    input.SetPointer({300, 250}, true);
    Frame();
    EXPECT_NEAR(input.GetAxisRaw("Horizontal"), 0.5f, 1e-5);
}

TEST_F(JoystickTest, HostValueAndStickCombineByLargerDeflection) {
    input.SetAxisRaw("Horizontal", -0.2f);
    input.SetPointer({200, 250}, true);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -0.2f);  // stick centred: the host wins
    input.SetPointer({280, 250}, true);
    Frame();
    // The 80 px drag gives 0.8, which is larger in size than 0.2 and replaces the host's value; a
    // sum would be 0.6.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.8f);
}

TEST_F(JoystickTest, DisablingLetsGoAtOnce) {
    input.SetPointer({200, 250}, true);
    Frame();
    input.SetPointer({300, 250}, true);
    Frame();
    ASSERT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    stick.SetEnabled(false);
    // The pointer is still down at (300, 250), so the zero and the freed capture come from the
    // disabling, not from a release.
    Frame();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_FALSE(input.IsCaptured(0));
}

}  // namespace
}  // namespace engine
