/*
 * Plays out picking up, carrying, dropping and placing loot in a HeistWorld. Look, Pass and Press
 * run in that order: the pass detects what is in view and sets up the button, and the press runs
 * whatever handler it holds. While plain loot is carried the same button drops it; a puzzle piece
 * has no drop handler and needs a drop point with its own key. Reported task ids gather in
 * h.tasks->ids, whose exact order shows who reported and when.
 */
#include <gtest/gtest.h>

#include "gameplay/CarryMarkers.h"
#include "gameplay/DropFigures.h"
#include "gameplay/Pickables.h"
#include "gameplay/TaskController.h"
#include "gameplay/TriggerEvent.h"
#include "tests/gameplay/HeistWorld.h"

namespace engine::testing {
namespace {

struct CarryTest : ::testing::Test {
    HeistWorld h;
    // Picks up what is in view at `yaw`.
    void PickUp(float yaw) {
        h.Look(yaw);
        h.Pass();
        // A failed assertion here leaves only this helper, before the press; the calling test
        // carries on.
        ASSERT_TRUE(h.ButtonShown());
        h.Press();
    }
};

TEST_F(CarryTest, PickUpRidesAtTheHandAndDropFallsAndReports) {
    auto& loot = h.Place<Pickables>("Vase", 0);
    loot.TaskID = 11;
    int picked = 0;
    loot.OnClickEvents.AddListener([&] { ++picked; });
    h.world.Step();
    ASSERT_TRUE(loot.outline);
    // Yellow as bytes 255, 235 and 4: 235 / 255 = 0.92156863 and 4 / 255 = 0.015686275.
    EXPECT_EQ(loot.outline->OutlineColor, (Color{1.0f, 0.92156863f, 0.015686275f, 1.0f}));
    EXPECT_EQ(loot.outline->OutlineWidth, 4.0f);
    EXPECT_EQ(loot.outline->OutlineMode, Outline::Mode::OutlineAll);
    EXPECT_FALSE(loot.outline->Enabled());
    EXPECT_EQ(loot.GetGameObject().Layer(), 30);

    PickUp(0);
    EXPECT_TRUE(h.detection->Interacting);
    EXPECT_EQ(loot.GetTransform().Parent(), h.hand);
    EXPECT_NEAR(glm::length(loot.GetTransform().LocalPosition()), 0.0f, 1e-5f);
    EXPECT_EQ(loot.GetGameObject().Layer(), 13);
    // With its collider off and its body kinematic, the loot neither falls out of the hand nor
    // pushes other bodies. The drop has to undo both.
    EXPECT_FALSE(loot.Col->Enabled());
    EXPECT_TRUE(loot.rigid->isKinematic);
    EXPECT_EQ(picked, 1);
    EXPECT_TRUE(h.ButtonShown()) << "the drop handler is on the button";
    EXPECT_EQ(h.detection->CurrentDetectedItem.Get(), nullptr);
    EXPECT_FALSE(loot.outline->Enabled());
    // Plain loot reports its task on the drop, not on the pick-up; the id 11 first appears after
    // the second press.
    EXPECT_TRUE(h.tasks->ids.empty());

    h.Press();
    EXPECT_FALSE(h.detection->Interacting);
    EXPECT_EQ(loot.GetTransform().Parent(), nullptr);
    EXPECT_FALSE(h.ButtonShown());
    EXPECT_TRUE(loot.Col->Enabled());
    EXPECT_FALSE(loot.rigid->isKinematic);
    EXPECT_EQ(h.tasks->ids, (std::vector<int>{11}));
}

// Dropped loot returns to the interactable layer when reusable and can be taken again at once.
// Single-use loot whose drop counts for a task goes to the ignore-raycast layer and is never
// detected again; dropped where it counts for nothing (the bag is elsewhere) it stays within
// reach, so a drop never makes the mission unwinnable.
struct DropCase {
    bool reusable;
    bool counts;  // a task of the list still waits for the loot's id
    int layer;
    bool detectedAgain;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DropCase. It makes a failing case readable.
void PrintTo(const DropCase& c, std::ostream* os) {
    *os << (c.reusable ? "reusable" : "single-use") << (c.counts ? ", counts" : ", counts for nothing");
}

class DropLoot : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropLoot, LayerAndDetectionAfterTheDrop) {
    HeistWorld h;
    auto& list = h.world.Add<TaskController>("Task List");
    list.Tasks.push_back(ControlTask{{5}, "Take the coin", 1, 0, "", false, {}});
    // Links the list to the task receiver, so that a drop can be judged by whether id 5 is still
    // wanted. Loot given the id 0 below matches no task in it.
    h.tasks->taskController = &list;
    auto& loot = h.Place<Pickables>("Coin", 0, 1.2f);
    loot.Reusable = GetParam().reusable;
    loot.TaskID = GetParam().counts ? 5 : 0;
    // Without gravity the coin stays where it is released, so the second pass looks straight at it
    // and only the layer decides whether it is detected.
    loot.GetGameObject().GetComponent<Rigidbody>()->useGravity = false;
    h.world.Step();
    h.Look(0);
    h.Pass();
    h.Press();
    ASSERT_TRUE(h.detection->Interacting);
    h.Press();  // dropped right in front of the camera, still in view
    EXPECT_EQ(loot.GetGameObject().Layer(), GetParam().layer);
    h.Pass();
    EXPECT_EQ(h.detection->CurrentDetectedItem.Get() == &loot, GetParam().detectedAgain);
    EXPECT_EQ(h.ButtonShown(), GetParam().detectedAgain);
    if (GetParam().detectedAgain) {
        h.Press();
        EXPECT_EQ(loot.GetTransform().Parent(), h.hand);
    }
}

// All four combinations of the two flags. Only single-use loot that counts goes to layer 2 and out
// of reach; the other three return to layer 30.
INSTANTIATE_TEST_SUITE_P(Heist, DropLoot,
                         ::testing::Values(DropCase{true, false, 30, true}, DropCase{true, true, 30, true}, DropCase{false, true, 2, false},
                                           DropCase{false, false, 30, true}));

TEST_F(CarryTest, WithoutAHandAnchorOneIsMadeInFrontOfTheCamera) {
    h.detection->UiRef.ItemHolder.Reset();
    auto& loot = h.Place<Pickables>("Vase", 0);
    h.world.Step();
    PickUp(0);
    Transform* anchor = loot.GetTransform().Parent();
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->GetGameObject().Name(), "ItemHolder");
    EXPECT_EQ(anchor->Parent(), &h.camera->GetTransform());
    // The offset is in the camera's local space, so the new anchor follows the view like a real
    // hand.
    EXPECT_NEAR(glm::distance(anchor->LocalPosition(), Vector3{0.25f, -0.25f, 0.6f}), 0.0f, 1e-5f);
    EXPECT_TRUE(h.detection->Interacting);
}

TEST_F(CarryTest, LootDestroyedInTheHandFreesTheHand) {
    auto& loot = h.Place<Pickables>("Vase", 0);
    auto& other = h.Place<Pickables>("Watch", 90);
    h.world.Step();
    PickUp(0);
    // Destroying the loot bypasses the drop handler, so nothing has cleared the hand yet. The next
    // pass must notice that the item is gone, and the second pick-up proves the hand is usable
    // again.
    Object::DestroyImmediate(&loot.GetGameObject());
    h.Pass();
    EXPECT_FALSE(h.detection->Interacting);
    EXPECT_FALSE(h.ButtonShown());
    PickUp(90);
    EXPECT_EQ(other.GetTransform().Parent(), h.hand);
}

TEST_F(CarryTest, HalvedLootStaysHalvedAfterAnOrdinaryDrop) {
    auto& loot = h.Place<Pickables>("Teddy", 0);
    loot.DivideScale = true;
    loot.GetTransform().SetLocalScale({2, 2, 2});
    h.world.Step();
    PickUp(0);
    // The scale is 2 before the pick-up and 2 / 2 = 1 in the hand. It is read in world space, so a
    // scaled parent could not hide an error, and the drop must not bring the 2 back.
    Vector3 carried = loot.GetTransform().LossyScale();
    EXPECT_NEAR(carried.x, 1.0f, 1e-4f);
    h.Press();
    EXPECT_NEAR(loot.GetTransform().LossyScale().x, 1.0f, 1e-4f);
}

struct PuzzleTest : CarryTest {
    // Three pieces (keys 1..3) at yaws 0, 30, 60 and three drop points (keys 1..3) at 180, 210, 240.
    std::vector<Figures*> piece;
    // Indexed from zero while keys start at 1, so point[1] is the drop point with key 2.
    std::vector<DropFigures*> point;
    int allSet = 0;
    // Task ids are 100 + key for pieces and 200 + key for points, so each report can be traced to
    // its sender. The pose is a separate object: a placed piece goes to d.Pos, not to the point
    // itself.
    void SetUp() override {
        for (int k = 1; k <= 3; ++k) {
            auto& f = h.Place<Figures>("Piece" + std::to_string(k), 30.0f * static_cast<float>(k - 1));
            f.KeyID = k;
            f.TaskID = 100 + k;
            piece.push_back(&f);
            auto& d = h.Place<DropFigures>("Point" + std::to_string(k), 180.0f + 30.0f * static_cast<float>(k - 1));
            d.KeyID = k;
            d.TaskID = 200 + k;
            auto& pos = h.world.Create("Pose" + std::to_string(k));
            pos.GetTransform().SetPosition(HeistWorld::OnRing(180.0f + 30.0f * static_cast<float>(k - 1), 2.0f));
            d.Pos = &pos.GetTransform();
            point.push_back(&d);
        }
        h.pieces->OnAllPieceSet.AddListener([this] { ++allSet; });
        h.world.Step();
    }
    // This and PointYaw must match the angles used in SetUp, or the camera looks past the objects.
    float PieceYaw(int k) const { return 30.0f * static_cast<float>(k - 1); }
    float PointYaw(int k) const { return 180.0f + 30.0f * static_cast<float>(k - 1); }
    // Carries one piece to one point and presses only if a button is offered, so it serves for
    // wrong pairs too. It does not check whether the piece was accepted; the caller does.
    void Place(int pieceKey, int pointKey) {
        PickUp(PieceYaw(pieceKey));
        EXPECT_FALSE(h.ButtonShown()) << "a piece has no drop handler";
        h.Look(PointYaw(pointKey));
        h.Pass();
        if (h.ButtonShown()) h.Press();
    }
};

TEST_F(PuzzleTest, WrongPointKeepsThePieceInHand) {
    Place(1, 2);
    EXPECT_EQ(piece[0]->GetTransform().Parent(), h.hand);
    EXPECT_TRUE(h.detection->Interacting);
    EXPECT_FALSE(point[1]->IsDone);
    EXPECT_EQ(h.pieces->temp, 0);
    EXPECT_EQ(h.tasks->ids, (std::vector<int>{101})) << "only the pick-up reported";
    // The right point takes it.
    h.Look(PointYaw(1));
    h.Pass();
    h.Press();
    EXPECT_EQ(piece[0]->GetTransform().Parent(), nullptr);
    EXPECT_NEAR(glm::distance(piece[0]->GetTransform().Position(), point[0]->Pos->Position()), 0.0f, 1e-4f);
    EXPECT_TRUE(piece[0]->rigid->isKinematic);
    EXPECT_FALSE(h.detection->Interacting);
    EXPECT_TRUE(point[0]->IsDone);
    // The first 101 is the pick-up. Placing the piece adds its 101 once more and then the point's
    // 201.
    EXPECT_EQ(h.tasks->ids, (std::vector<int>{101, 101, 201}));
}

TEST_F(PuzzleTest, ThirdPlacedPieceFiresOnceAndPlacedPiecesLeaveDetection) {
    // Reusable loot normally returns to the interactable layer after a drop, which makes this the
    // hardest piece to keep out of detection once placed.
    piece[0]->Reusable = true;
    Place(1, 1);
    Place(2, 2);
    EXPECT_EQ(allSet, 0);
    Place(3, 3);
    EXPECT_EQ(allSet, 1);
    EXPECT_EQ(h.pieces->temp, 3);
    EXPECT_EQ(h.pieces->CurrentPickFigure.Get(), nullptr);

    // The reusable piece sits on its done point and cannot be taken again.
    h.Look(PointYaw(1));
    h.world.Step();
    // Sweeps past all three points, at 180, 210 and 240 degrees, with 10 degrees to spare on each
    // side. Pressing whatever button appears shows that no angle lets the player take a placed
    // piece or fire the event again.
    for (float yaw = 170; yaw <= 250; yaw += 5) {
        h.Look(yaw);
        h.Pass();
        EXPECT_NE(h.detection->CurrentDetectedItem.Get(), static_cast<IInteract*>(piece[0])) << yaw;
        if (h.ButtonShown()) h.Press();
        EXPECT_FALSE(h.detection->Interacting) << yaw;
    }
    EXPECT_EQ(allSet, 1);
    EXPECT_EQ(h.tasks->ids, (std::vector<int>{101, 101, 201, 102, 102, 202, 103, 103, 203}));
}

TEST_F(CarryTest, SnapVolumeCatchesAFallingObject) {
    auto& volume = h.world.Create("Shelf");
    volume.GetTransform().SetPosition({0, -2, 0.6f});
    // Turned by 45 degrees so that the rotation check further down can tell a copied orientation
    // from an untouched one.
    volume.GetTransform().SetEulerAngles({0, 45, 0});
    auto& box = volume.AddComponent<BoxCollider>();
    // A trigger lets the loot fall into the volume instead of landing on top of it.
    box.isTrigger = true;
    box.size = {2, 1, 2};
    auto& setter = volume.AddComponent<ThingSetter>();
    setter.tags = {"Loot"};
    int dropped = 0;
    setter.OnDroppedEvent.AddListener([&] { ++dropped; });

    auto& loot = h.Place<Pickables>("Vase", 0, 2.0f);
    loot.GetGameObject().SetTag("Loot");
    auto& marker = h.world.Create("Marker");
    loot.GetGameObject().AddComponent<Pickable_Data>().hud = &marker;
    auto& pick = loot.GetGameObject().AddComponent<OnPickEvent>();
    h.world.Step();
    PickUp(0);
    h.Press();  // dropped from the hand, 2 m above the shelf
    // The box is 1 high around y -2, so its top is at -1.5. Loot released near y 0 falls about 1.5
    // m, some 0.55 s under normal gravity, well within this time.
    h.world.Advance(1.5);
    EXPECT_EQ(dropped, 1);
    EXPECT_NEAR(glm::distance(loot.GetTransform().Position(), volume.GetTransform().Position()), 0.0f, 1e-3f);
    EXPECT_NEAR(math::EulerAngles(loot.GetTransform().Rotation()).y, 45.0f, 0.05f);
    // Kinematic again, so the caught loot stays at the snap position instead of falling on. Layer
    // 0 also differs from the 30 that an ordinary reusable drop ends on.
    EXPECT_TRUE(loot.rigid->isKinematic);
    EXPECT_EQ(loot.GetGameObject().Layer(), 0);
    EXPECT_FALSE(marker.ActiveSelf());
    EXPECT_TRUE(pick.IsInTrigger);
    EXPECT_FALSE(setter.Check);
}

}  // namespace
}  // namespace engine::testing
