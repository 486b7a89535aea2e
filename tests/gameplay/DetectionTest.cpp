#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "gameplay/ButtonEventsAssign.h"
#include "gameplay/DropFigures.h"
#include "gameplay/Fixtures.h"
#include "gameplay/Pickables.h"
#include "gameplay/SceneHandler.h"
#include "tests/gameplay/HeistWorld.h"

namespace engine::testing {
namespace {

struct DetectionTest : ::testing::Test {
    HeistWorld h;
};

TEST_F(DetectionTest, CentreRayRunsAlongTheView) {
    for (float yaw : {0.0f, 90.0f, -135.0f}) {
        h.Look(yaw);
        Ray r = Player_Detection::CentreRay(*h.camera);
        // At radius 1 the ring point is also the unit view direction: yaw 90 gives (1, 0, 0) and
        // yaw -135 gives about (-0.71, 0, -0.71).
        Vector3 want = HeistWorld::OnRing(yaw, 1.0f);
        EXPECT_NEAR(r.direction.x, want.x, 1e-3f) << yaw;
        EXPECT_NEAR(r.direction.y, 0.0f, 2e-3f) << yaw;
        EXPECT_NEAR(r.direction.z, want.z, 1e-3f) << yaw;
    }
}

TEST_F(DetectionTest, RayIsCastOnTheFourthFrameThenEveryThird) {
    auto& a = h.Place<Pickables>("Vase", 0);
    auto& b = h.Place<Pickables>("Watch", 90);
    // Restarts the frame counter, since the fixture's constructor has already stepped a frame; the
    // frame numbers below count from here.
    h.detection->frameDrop = 0;
    // The view alternates between the two every frame; the caption follows only on cast frames.
    std::vector<int> castFrames;
    std::string last = h.caption->GetText();
    for (int frame = 1; frame <= 13; ++frame) {
        // Odd frames look at the vase and even ones at the watch. As casts are three frames apart,
        // each falls on the other parity from the one before (4 watch, 7 vase, 10 watch, 13 vase),
        // so every cast changes the caption and can be counted.
        h.Look(frame % 2 ? 0.0f : 90.0f);
        h.world.Step();
        if (h.caption->GetText() != last) {
            castFrames.push_back(frame);
            last = h.caption->GetText();
        }
    }
    EXPECT_EQ(castFrames, (std::vector<int>{4, 7, 10, 13}));
    EXPECT_EQ(last, "Vase");  // frame 13 looks at yaw 0
    (void)a;
    (void)b;
}

TEST_F(DetectionTest, OneObjectIsUndetectedBeforeTheNextIsDetected) {
    auto& a = h.Place<Pickables>("Vase", 0);
    auto& b = h.Place<Pickables>("Watch", 90);
    h.Look(0);
    h.Pass();
    EXPECT_EQ(h.caption->GetText(), "Vase");
    EXPECT_TRUE(HeistWorld::Highlighted(a.GetGameObject()));
    EXPECT_TRUE(h.ButtonShown());

    h.Look(90);
    h.Pass();
    // Had the first been told last, it would have hidden the button the second had just shown.
    EXPECT_EQ(h.caption->GetText(), "Watch");
    EXPECT_FALSE(HeistWorld::Highlighted(a.GetGameObject()));
    EXPECT_TRUE(HeistWorld::Highlighted(b.GetGameObject()));
    EXPECT_TRUE(h.ButtonShown());
    EXPECT_EQ(h.detection->CurrentDetectedItem.Get(), &b);
    h.Press();
    EXPECT_EQ(b.GetTransform().Parent(), h.hand) << "the button holds the second object's handler";
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
}

TEST_F(DetectionTest, CaptionIsWrittenOnlyWhenItChanges) {
    h.Place<Pickables>("Vase", 0);
    h.Wall("Wall", 90);
    h.Look(0);
    h.Pass();
    // Takes the count after the first detection, so the checks below measure only the writes that
    // follow.
    const auto writes = h.detection->CaptionWrites();
    // Thirty frames contain ten casts, all hitting the same object, and none of them may write the
    // caption again.
    h.world.Step(30);
    EXPECT_EQ(h.detection->CaptionWrites(), writes);

    // A wall on a detected layer without an interactable keeps the object detected.
    h.Look(90);
    h.Pass();
    EXPECT_EQ(h.caption->GetText(), "Vase");
    EXPECT_TRUE(h.ButtonShown());
    EXPECT_EQ(h.detection->CaptionWrites(), writes);

    // Empty space clears the caption and hides the button within three frames.
    h.Look(180);
    h.Pass();
    EXPECT_EQ(h.caption->GetText(), "");
    EXPECT_FALSE(h.ButtonShown());
    EXPECT_EQ(h.detection->CurrentDetectedItem.Get(), nullptr);
    // The only write since the count was taken is the one that cleared the caption.
    EXPECT_EQ(h.detection->CaptionWrites(), writes + 1);
}

TEST_F(DetectionTest, ADestroyedDetectedObjectCountsAsAMiss) {
    auto& a = h.Place<Drawer>("Cupboard", 0);
    h.Look(0);
    h.Pass();
    ASSERT_TRUE(h.ButtonShown());
    // The detected object disappears without being told it is out of view, so the next pass has to
    // clean up in its place.
    Object::DestroyImmediate(&a.GetGameObject());
    h.Pass();
    EXPECT_EQ(h.caption->GetText(), "");
    EXPECT_FALSE(h.ButtonShown());
    // The destroyed object's handler must be gone as well; otherwise a later press would still
    // call it.
    EXPECT_EQ(h.action->onClick.ListenerCount(), 0u);

    // The next object is detected as usual.
    h.Place<Pickables>("Watch", 90);
    h.world.Step();
    h.Look(90);
    h.Pass();
    EXPECT_EQ(h.caption->GetText(), "Watch");
    EXPECT_TRUE(h.ButtonShown());
}

TEST_F(DetectionTest, WhileCarryingOthersShowNoCaptionAndLeaveTheButton) {
    auto& loot = h.Place<Pickables>("Vase", 0);
    auto& drawer = h.Place<Drawer>("Cupboard", 90);
    int drawerPresses = 0;
    drawer.OnClickEvents.AddListener([&] { ++drawerPresses; });
    h.Look(0);
    h.Pass();
    h.Press();
    ASSERT_TRUE(h.detection->Interacting);
    h.Look(90);
    h.Pass();
    // Detection still casts while something is carried, but the drawer gets neither caption nor
    // highlight, and the button keeps the drop handler.
    EXPECT_EQ(h.caption->GetText(), "");
    EXPECT_FALSE(HeistWorld::Highlighted(drawer.GetGameObject()));
    EXPECT_FALSE(HeistWorld::Highlighted(loot.GetGameObject()));
    ASSERT_TRUE(h.ButtonShown());
    h.Press();
    EXPECT_EQ(drawerPresses, 0);
    EXPECT_FALSE(h.detection->Interacting) << "the button still dropped the loot";
}

// At a door with its key in hand, Use drops the key; the door in view then answers the next
// press without the player looking away and back.
TEST_F(DetectionTest, AfterADropTheFixtureInViewTakesTheButton) {
    auto& key = h.Place<Pickables>("Door Key", 90);
    key.GetGameObject().GetComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.1f};  // dropped below the view
    auto& door = h.Place<Door>("Study Door", 0);
    int locked = 0;
    door.DoorLocked.AddListener([&] { ++locked; });
    h.Look(90);
    h.Pass();
    h.Press();
    ASSERT_TRUE(h.detection->Interacting);
    h.Look(0);
    h.Pass();
    ASSERT_EQ(h.detection->CurrentDetectedItem.Get(), &door);
    h.Press();  // drops the key
    ASSERT_FALSE(h.detection->Interacting);
    h.Pass();
    EXPECT_EQ(h.caption->GetText(), "Study Door");
    ASSERT_TRUE(h.ButtonShown());
    h.Press();
    EXPECT_EQ(locked, 1);
}

// The ray stops at the first solid surface on a layer rays see: nothing behind a wall or a shut
// door is detected. Volumes (triggers) and the ignore-raycast layer let it through.
TEST_F(DetectionTest, NothingIsDetectedThroughAWall) {
    struct Case {
        const char* between;
        int layer;
        bool trigger;
        bool detected;
    } cases[] = {
        {"a wall", 0, false, false},
        {"a shut door's frame on another layer", 9, false, false},
        {"a trigger volume", 0, true, true},
        {"a placed piece on the ignore-raycast layer", 2, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.between);
        HeistWorld w;
        auto& painting = w.Place<Pickables>("Painting", 0, 3.0f);
        auto& wall = w.world.Create("Between");
        wall.GetTransform().SetPosition(HeistWorld::OnRing(0, 1.5f));
        wall.AddComponent<BoxCollider>().isTrigger = c.trigger;
        wall.SetLayer(c.layer);
        w.world.Step();
        w.Look(0);
        w.Pass();
        EXPECT_EQ(w.detection->CurrentDetectedItem.Get() == &painting, c.detected);
        EXPECT_EQ(w.caption->GetText(), c.detected ? "Painting" : "");
        EXPECT_EQ(w.ButtonShown(), c.detected);
    }
    // Looking from a detected object to a wall outside the detect layers clears the detection.
    auto& vase = h.Place<Pickables>("Vase", 0);
    auto& wall = h.world.Create("Wall");
    wall.GetTransform().SetPosition(HeistWorld::OnRing(90, 1.5f));
    wall.AddComponent<BoxCollider>();
    h.Place<Pickables>("Gold Bar", 90);
    h.world.Step();
    h.Look(0);
    h.Pass();
    ASSERT_EQ(h.detection->CurrentDetectedItem.Get(), &vase);
    h.Look(90);
    h.Pass();
    EXPECT_EQ(h.detection->CurrentDetectedItem.Get(), nullptr);
    EXPECT_EQ(h.caption->GetText(), "");
    EXPECT_FALSE(h.ButtonShown());
}

TEST_F(DetectionTest, OneShotActionRunsOnceAndHidesTheButton) {
    auto& assign = h.world.Add<ButtonEventsAssign>("Assign");
    int runs = 0;
    assign.OnButtonClick.AddListener([&] { ++runs; });
    assign.AssignEvents();
    EXPECT_EQ(assign.Button.Get(), h.action);
    EXPECT_TRUE(h.ButtonShown());
    h.Press();
    // The second press finds no handler, because the first run removed it and hid the button.
    h.Press();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(h.ButtonShown());

    assign.AssignEvents();
    // Ending an assignment that was never pressed disarms it without running the action, so the
    // count stays at 1.
    assign.EndAssignEvents();
    EXPECT_FALSE(h.ButtonShown());
    EXPECT_EQ(h.action->onClick.ListenerCount(), 0u);
    EXPECT_EQ(runs, 1);
}

// Whatever takes the button from an item in the hand, the item gets its drop handler back at the
// next detection pass.
struct Takeover {
    // The name becomes part of the test's name; the function runs while the loot is in the hand
    // and the view is on the drop point.
    const char* name;
    void (*take)(HeistWorld&);
};
void PrintTo(const Takeover& t, std::ostream* os) { *os << t.name; }

class ButtonTakenWhileCarrying : public ::testing::TestWithParam<Takeover> {};

TEST_P(ButtonTakenWhileCarrying, DropHandlerComesBack) {
    HeistWorld h;
    auto& loot = h.Place<Pickables>("Vase", 0);
    auto& point = h.Place<DropFigures>("Plinth", 90);
    point.KeyID = 1;
    h.Look(0);
    h.Pass();
    h.Press();
    ASSERT_EQ(loot.GetTransform().Parent(), h.hand);
    h.Look(90);  // a drop point in view does not react to ordinary loot
    GetParam().take(h);
    // One pass is enough for detection to notice that the carried item has lost the button and to
    // hand it back.
    h.Pass();
    ASSERT_TRUE(h.ButtonShown()) << GetParam().name;
    h.Press();
    EXPECT_EQ(loot.GetTransform().Parent(), nullptr) << GetParam().name;
    EXPECT_FALSE(h.detection->Interacting);
    EXPECT_FALSE(point.IsDone);
}

INSTANTIATE_TEST_SUITE_P(Heist, ButtonTakenWhileCarrying,
                         ::testing::Values(Takeover{"nothing", [](HeistWorld&) {}},
                                           Takeover{"status off", [](HeistWorld& h) {
                                                        h.world.Add<SceneHandler>("Scene").Detection_Status_off();
                                                        // Switching the status off writes a single space,
                                                        // unlike a miss, which leaves an empty caption.
                                                        EXPECT_EQ(h.caption->GetText(), " ");
                                                        EXPECT_FALSE(h.crosshair->GetGameObject().ActiveSelf());
                                                        EXPECT_FALSE(h.ButtonShown());
                                                    }},
                                           Takeover{"one-shot action", [](HeistWorld& h) {
                                                        auto& a = h.world.Add<ButtonEventsAssign>("Assign");
                                                        int runs = 0;
                                                        a.OnButtonClick.AddListener([&runs] { ++runs; });
                                                        a.AssignEvents();
                                                        h.Pass();  // an armed action keeps the button
                                                        // Uses up the armed action, which frees the button
                                                        // for the drop handler at the next pass.
                                                        h.Press();
                                                        EXPECT_EQ(runs, 1);
                                                    }}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "one-shot action" becomes "one_shot_action".
                             std::string n = info.param.name;
                             for (char& c : n) if (c == ' ' || c == '-') c = '_';
                             return n;
                         });

}  // namespace
}  // namespace engine::testing
