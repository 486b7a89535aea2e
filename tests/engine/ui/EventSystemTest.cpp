/*
 * Builds canvases and buttons in code, sends pointer input or taps by name, and counts which
 * button was clicked. The counters handed to MakeButton are the main evidence: a press must raise
 * the counter of the control that took it and leave the others alone. The cases cover canvas
 * order, sibling order, canvas groups, masks and scroll views, and the line between UI and the
 * touch controls or scene objects behind it. Positions are screen pixels from the bottom left on a
 * 1280 by 720 screen, so a control placed at 0, 0 is centred at 640, 360.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "engine/input/TouchPad.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

struct EventSystemTest : testing::UiFixture {};
using Tap = EventSystem::TapResult;

// Stands for a scene object that listens for presses. Its count shows whether a press got past the
// UI.
struct PointerProbe : Behaviour {
    int downs = 0;
    void OnPointerDown(const PointerEventData&) override { ++downs; }
};

TEST_F(EventSystemTest, TheTopMostCanvasTakesThePress) {
    int low = 0, high = 0;
    Canvas& back = MakeCanvas("Back", 0);
    Canvas& front = MakeCanvas("Front", 5);
    MakeButton("LowButton", back, {0, 0}, {200, 100}, &low);
    // Shifted by 50, this button covers x 590 to 790 while the low one covers 540 to 740. So 600
    // lies on both and 560 only on the low one.
    MakeButton("HighButton", front, {50, 0}, {200, 100}, &high);
    world.Step();
    Click({600, 360});  // both cover it
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    Click({560, 360});  // only the back one
    EXPECT_EQ(low, 1);
    // Raising the back canvas above the front one turns the order around.
    back.sortingOrder = 9;
    Click({600, 360});
    EXPECT_EQ(low, 2);
    EXPECT_EQ(high, 1);
}

TEST_F(EventSystemTest, WithinACanvasTheLaterSiblingIsOnTop) {
    int first = 0, second = 0;
    Canvas& c = MakeCanvas("Canvas");
    MakeButton("First", c, {0, 0}, {200, 100}, &first);
    // Same place and size as the first button, so only the order of creation under the canvas can
    // decide.
    MakeButton("Second", c, {0, 0}, {200, 100}, &second);
    Click({640, 360});
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

TEST_F(EventSystemTest, CanvasGroupsBlockOrLetPointersThrough) {
    int under = 0, over = 0;
    Canvas& back = MakeCanvas("Back", 0);
    Canvas& front = MakeCanvas("Front", 1);
    MakeButton("Under", back, {0, 0}, {200, 100}, &under);
    GameObject& panel = MakeControl("Panel", front, {0, 0}, {400, 300});
    auto& group = panel.AddComponent<CanvasGroup>();
    // Parented to the panel and not to the canvas, so the group on the panel governs it.
    Button& b = MakeButton("Over", *RectTransform::Find(panel), {0, 0}, {200, 100}, &over);

    Click({640, 360});
    EXPECT_EQ(over, 1) << "groups let everything through by default";
    group.interactable = false;
    Click({640, 360});
    EXPECT_EQ(over, 1) << "a locked group keeps its buttons from clicking";
    EXPECT_EQ(under, 0) << "but still blocks what lies below";
    // The button's own flag is still true here. IsInteractable also takes the groups above it into
    // account.
    EXPECT_FALSE(b.IsInteractable());
    group.interactable = true;
    // The group is interactable again, so it is the raycast flag alone that takes the button out
    // of the hit test.
    group.blocksRaycasts = false;
    Click({640, 360});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1) << "a group that does not block lets the press through";
    // Now the group allows everything and only the button's own flag is off. The click is lost: it
    // neither counts nor falls through to the button below.
    b.interactable = false;
    group.blocksRaycasts = true;
    Click({640, 360});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1) << "a disabled button still covers what is below";
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverTheSameControl) {
    int clicks = 0;
    Canvas& c = MakeCanvas("Canvas");
    Button& b = MakeButton("Button", c, {0, 0}, {200, 100}, &clicks);
    input.SetPointer({640, 360}, true);
    world.Step();
    EXPECT_TRUE(b.IsPressed());
    // The pointer leaves the button while still held, so the release that follows happens over
    // nothing.
    input.SetPointer({1000, 100}, true);
    world.Step();
    input.SetPointer({1000, 100}, false);
    world.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b.IsPressed());
    // A press shorter than a frame still clicks.
    input.SetPointer({640, 360}, true);
    // Both changes arrive before a single step, so the press must not be overwritten by the
    // release.
    input.SetPointer({640, 360}, false);
    world.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, APressOnAControlNeverReachesTouchControlsOrSceneObjects) {
    // A touch pad over the whole screen and a box in front of the camera under the button.
    auto& pad = world.Create("Pad").AddComponent<TouchPad>();
    // The area is given in fractions of the screen, so the pad also lies under the button. Without
    // the UI taking the pointer first, the pad would capture this press.
    pad.area = {0, 0, 1, 1};
    auto& cam = world.Add<Camera>("Camera");
    // The camera looks along +z at the box at the origin, so the middle of the screen, where the
    // button is, also points at the box.
    cam.GetTransform().SetPosition({0, 0, -10});
    GameObject& box = world.Create("Box");
    box.AddComponent<BoxCollider>().size = {4, 4, 4};
    auto& probe = box.AddComponent<PointerProbe>();
    int clicks = 0;
    Canvas& c = MakeCanvas("Canvas");
    MakeButton("Button", c, {0, 0}, {200, 100}, &clicks);
    world.Step();
    input.SetPointer({640, 360}, true);
    world.Step();
    // -1 means that the pad holds no pointer.
    EXPECT_EQ(pad.CapturedPointer(), -1);
    EXPECT_EQ(probe.downs, 0);
    // A move of 20 pixels while held would show up as a mouse axis if the pad were following the
    // pointer. The new position is still on the button, so the release clicks.
    input.SetPointer({660, 380}, true);
    world.Step();
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f) << "the pad publishes nothing for a pointer on a control";
    input.SetPointer({660, 380}, false);
    world.Step();
    EXPECT_EQ(clicks, 1);
    // Outside the control the press goes to the pad and the scene as before.
    input.SetPointer({640, 600}, true);
    world.Step();
    EXPECT_EQ(pad.CapturedPointer(), 0);
    input.SetPointer({640, 600}, false);
    world.Step();
}

TEST_F(EventSystemTest, TapByNameClicksThroughTheHitTest) {
    int clicks = 0, other = 0;
    Canvas& c = MakeCanvas("Canvas");
    Button& b = MakeButton("PlayButton", c, {0, 0}, {200, 100}, &clicks);
    // The label is a child of the button with the same size, so it is hit first at the button's
    // centre. The click has to pass from the label up to the button.
    GameObject& label = MakeControl("PlayLabel", *RectTransform::Find(b.GetGameObject()), {0, 0}, {200, 100});
    label.AddComponent<Text>().text = "Play";
    world.Step();
    auto& events = ui.Events();
    EXPECT_EQ(events.TapByName("PlayButton"), Tap::Clicked);
    EXPECT_EQ(events.TapByName("PlayLabel"), Tap::Clicked) << "a label on a button clicks the button";
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(events.TapByName("Nothing"), Tap::NotFound);

    b.interactable = false;
    EXPECT_EQ(events.TapByName("PlayButton"), Tap::NotInteractable);
    EXPECT_EQ(clicks, 2);
    b.interactable = true;

    Canvas& top = MakeCanvas("Popup", 3);
    // 600 by 400 on a canvas of higher order covers the play button completely.
    MakeButton("Cover", top, {0, 0}, {600, 400}, &other);
    EXPECT_EQ(events.TapByName("PlayButton"), Tap::Blocked);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(other, 0) << "a blocked tap clicks nothing";
    top.GetGameObject().SetActive(false);
    EXPECT_EQ(events.TapByName("PlayButton"), Tap::Clicked);

    b.GetGameObject().SetActive(false);
    EXPECT_EQ(events.TapByName("PlayButton"), Tap::NotFound) << "inactive controls are not found";
    // Two taps at the beginning and one after the popup was hidden. The taps that were refused
    // added nothing.
    EXPECT_EQ(clicks, 3);
}

TEST_F(EventSystemTest, DraggingInAScrollViewScrollsInsteadOfClicking) {
    int clicks = 0;
    Canvas& c = MakeCanvas("Canvas");
    GameObject& view = MakeControl("View", c, {0, 0}, {400, 200});
    view.AddComponent<Image>();
    view.AddComponent<RectMask2D>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    // Without inertia the content stays where the drag left it, so the positions below can be
    // stated exactly.
    scroll.inertia = false;
    GameObject& content = MakeControl("Content", *RectTransform::Find(view), {0, 0}, {400, 1000});
    auto& crt = *RectTransform::Find(content);
    // Anchored and pivoted at the top middle, the content begins level with the view's top edge at
    // 460 and hangs down 1000 pixels behind a view 200 high.
    crt.anchorMin = crt.anchorMax = crt.pivot = {0.5f, 1};
    scroll.content = Ref<RectTransform>(&crt);
    Button& item = MakeButton("Item", crt, {0, -50}, {300, 80}, &clicks);
    // Anchoring to the content's top makes the offset of -50 count from there, so the button's
    // centre is at 460 - 50 = 410.
    RectTransform::Find(item.GetGameObject())->anchorMin = RectTransform::Find(item.GetGameObject())->anchorMax = {0.5f, 1};
    world.Step();
    EXPECT_NEAR(crt.screenRect().yMax(), 460, 0.01f) << "content starts at the top of the view";
    Click({640, 410});
    EXPECT_EQ(clicks, 1);

    input.SetPointer({640, 410}, true);
    world.Step();
    // Moves in ten steps of 10 pixels, as a finger would, and ends at 510.
    for (int i = 1; i <= 10; ++i) {
        input.SetPointer({640, 410.0f + 10.0f * i}, true);
        world.Step();
    }
    input.SetPointer({640, 510}, false);
    world.Step();
    // The button has travelled the same 100 pixels and is again under the pointer at the release.
    // Only the drag having taken over the press prevents a second click.
    EXPECT_EQ(clicks, 1) << "the drag took the press";
    EXPECT_NEAR(crt.screenRect().yMax(), 560, 0.5f);
    // Beyond the end the content stops at its edge.
    for (int k = 0; k < 3; ++k) {
        input.SetPointer({640, 300}, true);
        world.Step();
        input.SetPointer({640, 650}, true);
        world.Step();
        input.SetPointer({640, 650}, false);
        world.Step();
    }
    EXPECT_NEAR(crt.screenRect().y, 260, 0.5f) << "the content's bottom rests on the view's bottom";
    // What is scrolled out of the view takes no pointer.
    EXPECT_EQ(ui.Events().TapByName("Item"), Tap::NotOnScreen);
}

}  // namespace
}  // namespace engine
