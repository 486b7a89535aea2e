/*
 * Checks how presses on the screen become down, drag and up callbacks on an object in the scene. A
 * pointer position set on the InputSystem is turned into a ray through the camera during the
 * frame, and the nearest collider it hits becomes the target that keeps the press until it ends.
 * PointerProbe writes down the calls it receives, so the tests can compare their order as well as
 * their number. The last test leaves the callbacks aside and checks the ray itself against the
 * camera's projection.
 */
#include "engine/input/PointerEvents.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "tests/common/World.h"

namespace engine {
namespace {

// Records the pointer callbacks it is given.
struct PointerProbe : Behaviour {
    std::vector<std::string> calls;
    // Starts off the screen, so a press that never arrived cannot be taken for one at (0, 0).
    Vector2 downAt{-1, -1};
    Vector2 dragged{0, 0};
    void OnPointerDown(const PointerEventData& d) override {
        calls.push_back("down");
        downAt = d.position;
    }
    void OnDrag(const PointerEventData& d) override {
        calls.push_back("drag");
        dragged += d.delta;
    }
    void OnPointerUp(const PointerEventData&) override { calls.push_back("up"); }
};

// A camera 10 m behind the origin looking along +z at a 2 m box on the origin; on the 1000 x 500
// screen the box covers the middle, from about (440, 190) to (560, 310).
struct PointerEventsTest : ::testing::Test {
    void SetUp() override {
        input.SetScreenSize({1000, 500});
        camera.GetTransform().SetPosition({0, 0, -10});
        box.GetTransform().SetPosition({0, 0, 0});
        box.AddComponent<BoxCollider>().size = {2, 2, 2};
    }
    void Frame() { world.runtime().Tick(1.0 / 60); }
    // Presses at `from`, moves in `steps` frames to `to`, releases there.
    void Drag(Vector2 from, Vector2 to, int steps) {
        input.SetPointer(from, true);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // The last step, i == steps, lands exactly on `to`. The release then happens at the
            // same place and adds no further movement.
            input.SetPointer(from + (to - from) * (static_cast<float>(i) / steps), true);
            Frame();
        }
        input.SetPointer(to, false);
        Frame();
    }
    // The members below are built from world in this order; probe needs box to exist already.
    testing::World world;
    InputSystem& input = world.runtime().Get<InputSystem>();
    Camera& camera = world.Add<Camera>("Camera");
    GameObject& box = world.Create("Box");
    PointerProbe& probe = box.AddComponent<PointerProbe>();
};

TEST_F(PointerEventsTest, APressOnTheObjectGetsDownThenDragsThenUpEvenWhenReleasedOffIt) {
    // Four steps of 100 px: the first already reaches x = 600, beyond the box's edge at about 560.
    // The later drags and the up still go to the box, and the deltas add up to 400.
    Drag({500, 250}, {900, 250}, 4);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"down", "drag", "drag", "drag", "drag", "up"}));
    EXPECT_EQ(probe.downAt, (Vector2{500, 250}));
    EXPECT_EQ(probe.dragged, (Vector2{400, 0}));
    EXPECT_EQ(input.pointerEvents.PressTarget(0), nullptr);
}

TEST_F(PointerEventsTest, WhatDoesNotReachTheObject) {
    // Each case changes one thing through `arrange` and then drags. The touch button's area is x
    // 400..600 and y 150..350 on this screen, which covers the whole box, so the control takes the
    // press first.
    struct Case {
        const char* what;
        std::function<void(PointerEventsTest&)> arrange;
        Vector2 from, to;
    } cases[] = {
        {"a press beside it that slides over it", [](PointerEventsTest&) {}, {100, 250}, {500, 250}},
        {"a press on a touch control over it",
         [](PointerEventsTest& t) { t.world.Add<TouchButton>("Button").area = {0.4f, 0.3f, 0.2f, 0.4f}; }, {500, 250}, {520, 250}},
        {"a press while it is on the ignore-raycast layer", [](PointerEventsTest& t) { t.box.SetLayer(2); }, {500, 250}, {520, 250}},
        {"a press with no camera", [](PointerEventsTest& t) { t.camera.SetEnabled(false); }, {500, 250}, {520, 250}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(*this);
        Drag(c.from, c.to, 3);
        EXPECT_TRUE(probe.calls.empty());
        probe.calls.clear();
        // Back to the fixture's set-up for the next case.
        box.SetLayer(0);
        camera.SetEnabled(true);
        // Destroyed at once rather than at some later point, so the button cannot take the press
        // of a case that follows.
        if (auto* b = world.Find("Button")) Object::DestroyImmediate(b);
    }
}

TEST_F(PointerEventsTest, ATapWithinOneFrameGivesDownAndUpAndATapOnATouchControlDoesNot) {
    // Both changes arrive before the frame runs, so the last pointer state is "not pressed". The
    // tap must be remembered as a press and a release, in that order, and not be lost.
    input.SetPointer({500, 250}, true);
    input.SetPointer({500, 250}, false);
    Frame();
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"down", "up"}));
    probe.calls.clear();
    world.Add<TouchButton>("Button").area = {0.4f, 0.3f, 0.2f, 0.4f};
    Frame();
    input.SetPointer({500, 250}, true);
    input.SetPointer({500, 250}, false);
    Frame();
    EXPECT_TRUE(probe.calls.empty());
}

TEST_F(PointerEventsTest, TheNearestColliderTakesThePressAndAGoneTargetEndsItQuietly) {
    GameObject& front = world.Create("Front");
    // The front face of this box is at z = -3.5 and that of the fixture's box at z = -1. From the
    // camera at z = -10 the ray meets them after 6.5 m and 9 m, so this one is the nearest.
    front.GetTransform().SetPosition({0, 0, -3});
    front.AddComponent<BoxCollider>().size = {1, 1, 1};
    auto& frontProbe = front.AddComponent<PointerProbe>();
    input.SetPointer({500, 250}, true);
    Frame();
    EXPECT_EQ(frontProbe.calls, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_EQ(input.pointerEvents.PressTarget(0), &front);
    // The target goes away while the pointer is still down. The drag to (520, 250) lies over the
    // box behind, which must not inherit the press: it was not the one pressed, so it gets neither
    // a drag nor an up.
    Object::DestroyImmediate(&front);
    input.SetPointer({520, 250}, true);
    Frame();
    input.SetPointer({520, 250}, false);
    Frame();
    EXPECT_EQ(input.pointerEvents.PressTarget(0), nullptr);
    EXPECT_TRUE(probe.calls.empty());
}

TEST_F(PointerEventsTest, TheRayThroughAPixelPassesThroughWhatShowsAtThatPixel) {
    camera.GetTransform().SetPosition({1, 2, -4});
    camera.GetTransform().SetEulerAngles({20, 30, 0});
    const Vector2 screen{1000, 500};
    // The middle, two opposite corners and one uneven point: a swapped axis or a wrong aspect
    // ratio can go unnoticed at the middle, but not at the others.
    for (Vector2 pixel : {Vector2{500, 250}, Vector2{0, 0}, Vector2{1000, 500}, Vector2{137, 402}}) {
        SCOPED_TRACE(::testing::Message() << pixel.x << ", " << pixel.y);
        Ray ray = PointerEvents::ScreenPointToRay(camera, pixel, screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5);
        // Two distances along the ray have to project to the same pixel. A ray with a wrong
        // direction could cross the right line of sight at one distance, but not at both.
        for (float along : {1.0f, 25.0f}) {
            Vector3 v = camera.WorldToViewportPoint(ray.GetPoint(along), screen.x / screen.y);
            EXPECT_NEAR(v.x * screen.x, pixel.x, 0.05f);
            EXPECT_NEAR(v.y * screen.y, pixel.y, 0.05f);
            // A point behind the camera can project to the same pixel too, so the depth has to be
            // positive.
            EXPECT_GT(v.z, 0.0f);
        }
    }
}

}  // namespace
}  // namespace engine
