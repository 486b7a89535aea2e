/*
 * Tests the trigger callbacks: one enter, a stay for each further fixed step and one exit,
 * delivered to both sides of a pair. A test moves an object by its transform or through Move, then
 * lets the world run so that the fixed steps notice the overlap and call the behaviours.
 * PhysicsProbe records the calls as text in order, which lets tests check counts and the last
 * event. The harder cases end a pair by disabling, deactivating or destroying one side, even from
 * inside a callback.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/common/World.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::testing {
namespace {

// Counts the fixed steps, so that "stay once per step" can be checked exactly.
class StepCounter : public Behaviour {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

// A trigger zone at the origin and a kinematic "Player" box that test code moves around.
struct TriggerScene {
    // Member order matters: the world must exist before the initialisers below create objects, and
    // each collider before the components added to its object.
    World world;
    BoxCollider& zone = MakeTrigger("Zone", {0, 0, 0}, {2, 2, 2});
    PhysicsProbe& zoneProbe = zone.GetGameObject().AddComponent<PhysicsProbe>();
    BoxCollider& mover = MakeBox("Player", {-5, 0, 0}, {1, 1, 1});
    Rigidbody& body = mover.GetGameObject().AddComponent<Rigidbody>();
    PhysicsProbe& moverProbe = mover.GetGameObject().AddComponent<PhysicsProbe>();
    StepCounter& counter = world.Create("Counter").AddComponent<StepCounter>();

    TriggerScene() {
        body.isKinematic = true;
        mover.GetGameObject().SetTag("Player");
        // Settles the scene with the mover at -5, well outside the zone's -1 to 1, so tests start
        // without any events.
        world.Step(3);
    }
    // Only sets the transform. Overlaps are noticed when the world next runs, so callers follow it
    // with Step() or Advance().
    void MoveTo(float x) { mover.GetTransform().SetPosition({x, 0, 0}); }
};

TEST(PhysicsWorld, TriggerEntersOnceStaysEachStepAndExitsOnce) {
    TriggerScene s;
    EXPECT_TRUE(s.zoneProbe.events.empty());
    s.MoveTo(0);
    // Reset after the move, so the count covers just the fixed steps in which the mover is inside.
    s.counter.steps = 0;
    s.world.Advance(0.2);
    int inside = s.counter.steps;
    ASSERT_GE(inside, 5);
    EXPECT_EQ(s.zoneProbe.Count("enter Player"), 1);
    // The first step inside raises the enter and the others a stay each: 10 steps give 1 enter and
    // 9 stays.
    EXPECT_EQ(s.zoneProbe.Count("stay Player"), inside - 1);
    EXPECT_EQ(s.moverProbe.Count("enter Zone"), 1);
    EXPECT_EQ(s.moverProbe.Count("stay Zone"), inside - 1);
    EXPECT_EQ(s.zoneProbe.Count("exit Player"), 0);

    s.MoveTo(5);
    s.world.Advance(0.2);
    EXPECT_EQ(s.zoneProbe.Count("exit Player"), 1);
    EXPECT_EQ(s.moverProbe.Count("exit Zone"), 1);
    EXPECT_EQ(s.zoneProbe.Count("enter Player"), 1);
    EXPECT_EQ(s.zoneProbe.events.back(), "exit Player") << "nothing after the exit";
}

TEST(PhysicsWorld, OtherColliderTellsWhoEntered) {
    World world;
    auto& zone = MakeTrigger("Zone", {0, 0, 0}, {2, 2, 2});
    struct TagProbe : Behaviour {
        int players = 0, others = 0;
        void OnTriggerEnter(Collider& other) override { (other.CompareTag("Player") ? players : others)++; }
    };
    auto& probe = zone.GetGameObject().AddComponent<TagProbe>();
    // The controller has no Rigidbody while the rock gets a kinematic one; both kinds of mover
    // must raise an enter. MakeController also sets the "Player" tag, which the rock lacks.
    auto& cc = MakeController({0, 1, -5});
    auto& rock = MakeBox("Rock", {0, 0, 5}, {0.5f, 0.5f, 0.5f});
    rock.GetGameObject().AddComponent<Rigidbody>().isKinematic = true;
    world.Step();
    cc.Move({0, 0, 5});
    rock.GetTransform().SetPosition({0.2f, 0, 0});
    world.Advance(0.1);
    EXPECT_EQ(probe.players, 1);
    EXPECT_EQ(probe.others, 1);
}

enum class Ending { DisableCollider, DeactivateMover, DestroyMover, DestroyMoverImmediate, DeactivateZone };

class TriggerEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(TriggerEnding, ExitIsDeliveredOnceToWhoeverIsStillThere) {
    TriggerScene s;
    s.MoveTo(0);
    s.world.Advance(0.1);
    // Without an enter there would be no pair to end, and the exit checks would say nothing.
    ASSERT_EQ(s.zoneProbe.Count("enter Player"), 1);
    Ending how = GetParam();
    switch (how) {
        case Ending::DisableCollider: s.mover.SetEnabled(false); break;
        case Ending::DeactivateMover: s.mover.GetGameObject().SetActive(false); break;
        case Ending::DestroyMover: Object::Destroy(&s.mover.GetGameObject()); break;
        case Ending::DestroyMoverImmediate: Object::DestroyImmediate(&s.mover.GetGameObject()); break;
        case Ending::DeactivateZone: s.zone.GetGameObject().SetActive(false); break;
    }
    s.world.Advance(0.2);
    bool zoneListens = how != Ending::DeactivateZone;
    // The mover's probe can hear the exit only while its object is active. Disabling the collider
    // leaves the probe running, and deactivating the zone does not touch the mover at all.
    bool moverListens = how == Ending::DisableCollider || how == Ending::DeactivateZone;
    EXPECT_EQ(s.zoneProbe.Count("exit Player"), zoneListens ? 1 : 0);
    // A deactivated zone gets no exit, so its last event must still be the stay from before.
    EXPECT_EQ(s.zoneProbe.events.back(), zoneListens ? "exit Player" : "stay Player");
    // In the two destroying cases the mover's probe is freed with its object and must not be read.
    if (how != Ending::DestroyMover && how != Ending::DestroyMoverImmediate) {
        EXPECT_EQ(s.moverProbe.Count("exit Zone"), moverListens ? 1 : 0);
        EXPECT_EQ(s.moverProbe.Count("enter Zone"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, TriggerEnding,
                         ::testing::Values(Ending::DisableCollider, Ending::DeactivateMover, Ending::DestroyMover,
                                           Ending::DestroyMoverImmediate, Ending::DeactivateZone));

TEST(PhysicsWorld, ReenabledColliderEntersAgain) {
    TriggerScene s;
    s.MoveTo(0);
    s.world.Advance(0.1);
    s.mover.SetEnabled(false);
    s.world.Advance(0.1);
    // The mover has not moved from 0. Disabling ended the pair, so enabling starts a new one with
    // a second enter.
    s.mover.SetEnabled(true);
    s.world.Advance(0.1);
    EXPECT_EQ(s.zoneProbe.Count("enter Player"), 2);
    EXPECT_EQ(s.zoneProbe.Count("exit Player"), 1);
}

TEST(PhysicsWorld, DisabledBehavioursHearNothing) {
    TriggerScene s;
    // Sits on the same object as zoneProbe, which shows that listeners are filtered one by one and
    // not per object.
    auto& second = s.zone.GetGameObject().AddComponent<PhysicsProbe>();
    second.SetEnabled(false);
    s.MoveTo(0);
    s.world.Advance(0.1);
    EXPECT_EQ(s.zoneProbe.Count("enter Player"), 1);
    EXPECT_TRUE(second.events.empty());
}

TEST(PhysicsWorld, CallbackDestroyingTheOtherSideEndsThePairOnce) {
    TriggerScene s;
    struct Killer : Behaviour {
        int exits = 0;
        // Frees the entering object while its enter is being delivered, so the mover and its probe
        // must not be used after this. The zone still has to get one exit and no stay.
        void OnTriggerEnter(Collider& other) override { Object::DestroyImmediate(&other.GetGameObject()); }
        void OnTriggerExit(Collider&) override { ++exits; }
    };
    auto& killer = s.zone.GetGameObject().AddComponent<Killer>();
    s.MoveTo(0);
    s.world.Advance(0.2);
    EXPECT_EQ(killer.exits, 1);
    EXPECT_EQ(s.zoneProbe.Count("stay Player"), 0);
}

TEST(PhysicsWorld, ExitPendingForAColliderFreedByAnotherExitIsStillDelivered) {
    TriggerScene s;
    auto& second = MakeBox("Second", {-5, 0, 0.5f}, {0.5f, 0.5f, 0.5f});
    second.GetGameObject().AddComponent<Rigidbody>().isKinematic = true;
    struct Chain : Behaviour {
        GameObject* victim = nullptr;
        void OnTriggerExit(Collider& other) override {
            // The victim is cleared before the destruction starts, so a further exit cannot
            // destroy it twice.
            if (other.Name() == "Player" && victim) Object::DestroyImmediate(std::exchange(victim, nullptr));
        }
    };
    s.zone.GetGameObject().AddComponent<Chain>().victim = &second.GetGameObject();
    s.MoveTo(0);
    second.GetTransform().SetPosition({0, 0, 0.5f});
    s.world.Advance(0.1);
    ASSERT_EQ(s.zoneProbe.Count("enter Second"), 1);
    s.MoveTo(5);
    // Both boxes leave before the next step, so both exits are due together. If Player's comes
    // first, Chain destroys Second while its exit is still waiting.
    second.GetTransform().SetPosition({5, 0, 5});
    s.world.Advance(0.1);
    EXPECT_EQ(s.zoneProbe.Count("exit Player"), 1);
    // The probe builds this text from other.Name(), so the collider passed to the exit must still
    // give its name even when its object has been destroyed.
    EXPECT_EQ(s.zoneProbe.Count("exit Second"), 1);
}

TEST(PhysicsWorld, StaticCollidersInsideTriggersRaiseNothing) {
    World world;
    auto& zone = MakeTrigger("Zone", {0, 0, 0}, {4, 4, 4});
    auto& probe = zone.GetGameObject().AddComponent<PhysicsProbe>();
    // Neither object has a Rigidbody or a controller, so the overlap is between two static
    // colliders and raises no events.
    MakeBox("Crate", {0, 0, 0}, {1, 1, 1});
    world.Advance(0.2);
    EXPECT_TRUE(probe.events.empty());
}

TEST(PhysicsWorld, IgnoredLayersRaiseNoTriggers) {
    TriggerScene s;
    Physics::IgnoreLayerCollision(0, 9);
    s.mover.GetGameObject().SetLayer(9);
    s.MoveTo(0);
    s.world.Advance(0.1);
    EXPECT_TRUE(s.zoneProbe.events.empty());
    // The mover stays at 0 from here on. Changing its layer alone must start the pair, and
    // changing it back must end it.
    s.mover.GetGameObject().SetLayer(0);
    s.world.Advance(0.1);
    EXPECT_EQ(s.zoneProbe.Count("enter Player"), 1);
    s.mover.GetGameObject().SetLayer(9);
    s.world.Advance(0.1);
    EXPECT_EQ(s.zoneProbe.Count("exit Player"), 1);
}

TEST(PhysicsWorld, FallingBodyEntersTrigger) {
    World world;
    auto& zone = MakeTrigger("Water", {0, 0, 0}, {4, 1, 4});
    auto& probe = zone.GetGameObject().AddComponent<PhysicsProbe>();
    // The zone spans y from -0.5 to 0.5. With the default radius of 0.5, the ball enters when its
    // centre drops below about 1 and has left below about -1.
    Place("Ball", {0, 3, 0}).AddComponent<SphereCollider>().GetGameObject().AddComponent<Rigidbody>();
    world.Advance(1.0);
    EXPECT_EQ(probe.Count("enter Ball"), 1);
    EXPECT_EQ(probe.Count("exit Ball"), 1) << "it fell through the water and out";
}

TEST(PhysicsWorld, ControllerWalkingThroughTriggerEntersAndExits) {
    World world;
    MakeFloor();
    auto& zone = MakeTrigger("Doorway", {0, 1, 0}, {2, 2, 0.5f});
    auto& probe = zone.GetGameObject().AddComponent<PhysicsProbe>();
    auto& cc = MakeController({0, 1.1f, -4});
    // Eighty moves of 0.1 lead from z = -4 to 4. A step follows each move, and the zone is 0.5
    // deep, so the controller cannot cross it between two steps.
    for (int i = 0; i < 80; ++i) {
        cc.Move({0, -0.1f, 0.1f});
        world.Step();
    }
    EXPECT_GT(cc.GetTransform().Position().z, 3.0f) << "triggers do not block";
    EXPECT_EQ(probe.Count("enter Player"), 1);
    EXPECT_EQ(probe.Count("exit Player"), 1);
}

TEST(PhysicsWorld, ForcedBoundsUpdateGivesTheSameResults) {
    World world;
    auto& w = world.runtime().Get<PhysicsWorld>();
    // Affects how bounds are refreshed, not what queries find: the moved static box must still be
    // hit at 7 - 0.5 = 6.5.
    w.SetForceUpdateAllAabbs(true);
    auto& box = MakeBox("Box", {0, 0, 5}, {1, 1, 1});
    box.GetTransform().SetPosition({0, 0, 7});
    world.Step(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3);
}

}  // namespace
}  // namespace engine::testing
