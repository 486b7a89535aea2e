/*
 * Runs Rigidbody inside whole worlds: each case creates a World, builds colliders with the scene
 * helpers, advances time, and reads the result back from transforms, velocities or raycasts. Flags
 * such as useGravity and isKinematic are plain fields, written before the step that should see
 * them. Where an exact value is expected the tests mostly count ticks of 0.02 s; falling and
 * settling use longer spans with a tolerance or a one-sided bound. The raycasts check that the
 * physics world agrees with the transform.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "tests/common/World.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::testing {
namespace {

// Gives a unit cube that already has its collider when the body is added. Its centre rests at y =
// 0.5 on the floor. Each crate is named "Crate", so a lookup by name suits worlds that hold one.
Rigidbody& MakeCrate(const Vector3& position, int layer = 0) {
    auto& box = MakeBox("Crate", position, {1, 1, 1}, layer);
    return box.GetGameObject().AddComponent<Rigidbody>();
}

float Height(const Rigidbody& body) { return body.GetTransform().Position().y; }

TEST(Rigidbody, FallsUnderGravityAndRestsOnTheFloor) {
    World world;
    MakeFloor();
    auto& crate = MakeCrate({0, 3, 0});
    world.Advance(0.3);
    // 0.3 s of free fall drops about 0.44, from 3 to 2.56, and reaches about -2.9 in speed, so
    // both bounds leave room for the exact number of steps.
    EXPECT_LT(Height(crate), 2.7f);
    EXPECT_LT(crate.velocity.y, -1.0f);
    world.Advance(3.0);
    EXPECT_NEAR(Height(crate), 0.5f, 0.03f);
    EXPECT_LT(glm::length(crate.velocity), 0.05f);
}

TEST(Rigidbody, FreeFallFollowsGravity) {
    World world;
    // Here the body comes before its collider, the reverse of MakeCrate; both are in place by the
    // first tick.
    auto& ball = Place("Ball", {0, 0, 0}).AddComponent<Rigidbody>();
    ball.GetGameObject().AddComponent<SphereCollider>();
    for (int i = 0; i < 50; ++i) world.runtime().Tick(0.02);
    // Fifty semi-implicit Euler steps of 0.02 s: v = 50 g dt, y = g dt² · 50 · 51 / 2.
    EXPECT_NEAR(ball.velocity.y, -9.81f, 0.05f);
    // This gives -5.003. The continuous formula would give -4.905, which is outside the tolerance,
    // so the check also pins the integration scheme.
    EXPECT_NEAR(Height(ball), -9.81f * 0.0004f * 1275.0f, 0.05f);
}

struct ModeCase {
    ForceMode mode;
    Vector3 force;
    float expectedSpeed;  // after one 0.02 s step, mass 2
};

class RigidbodyForce : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RigidbodyForce, AddForceChangesVelocityPerMode) {
    World world;
    auto& body = MakeCrate({0, 0, 0});
    body.mass = 2;
    body.useGravity = false;
    // One tick before the force is added, so the next tick is the single step in which the force
    // acts.
    world.runtime().Tick(0.02);
    body.AddForce(GetParam().force, GetParam().mode);
    world.runtime().Tick(0.02);
    EXPECT_NEAR(body.velocity.x, GetParam().expectedSpeed, 1e-3f);
    // No force is added for this step. A lingering force of 100 would raise the speed from 1 to 2.
    world.runtime().Tick(0.02);
    EXPECT_NEAR(body.velocity.x, GetParam().expectedSpeed, 1e-3f) << "forces do not linger";
}

// Force is divided by mass and scaled by the step: 100 / 2 * 0.02 = 1. Acceleration skips the
// mass: 50 * 0.02 = 1. Impulse skips the step: 4 / 2 = 2. VelocityChange skips both and adds 4 as
// it is.
INSTANTIATE_TEST_SUITE_P(Rigidbody, RigidbodyForce,
                         ::testing::Values(ModeCase{ForceMode::Force, {100, 0, 0}, 1.0f},
                                           ModeCase{ForceMode::Acceleration, {50, 0, 0}, 1.0f},
                                           ModeCase{ForceMode::Impulse, {4, 0, 0}, 2.0f},
                                           ModeCase{ForceMode::VelocityChange, {4, 0, 0}, 4.0f}));

TEST(Rigidbody, VelocitySetByGameCodeIsUsed) {
    World world;
    auto& body = MakeCrate({0, 0, 0});
    body.useGravity = false;
    world.runtime().Tick(0.02);
    body.velocity = {0, 0, 5};
    // Ten steps of 0.02 s at speed 5 cover 1.0.
    for (int i = 0; i < 10; ++i) world.runtime().Tick(0.02);
    EXPECT_NEAR(body.GetTransform().Position().z, 1.0f, 1e-3f);
}

TEST(Rigidbody, KinematicAndWeightlessBodiesStay) {
    World world;
    auto& kinematic = MakeCrate({0, 5, 0});
    kinematic.isKinematic = true;
    auto& floating = MakeCrate({3, 5, 0});
    floating.useGravity = false;
    world.Advance(0.5);
    EXPECT_FLOAT_EQ(Height(kinematic), 5);
    EXPECT_FLOAT_EQ(Height(floating), 5);
    // Gravity must take hold on a body that has been hanging still: half a second of fall is about
    // 1.2, from 5 to roughly 3.8.
    floating.useGravity = true;
    world.Advance(0.5);
    EXPECT_LT(Height(floating), 4);
}

TEST(Rigidbody, MovePositionMovesAKinematicBodyAtTheNextStep) {
    World world;
    auto& body = MakeCrate({0, 0, 5});
    body.isKinematic = true;
    world.Step();
    body.MovePosition({0, 0, 8});
    // MovePosition leaves the transform alone until the next tick.
    EXPECT_FLOAT_EQ(body.GetTransform().Position().z, 5);
    world.runtime().Tick(0.02);
    EXPECT_FLOAT_EQ(body.GetTransform().Position().z, 8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
    // The near face of the unit box is half a unit before its centre: 8 - 0.5 = 7.5. A collider
    // left behind would be hit at 4.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST(Rigidbody, KinematicBodyPushesDynamicOnes) {
    World world;
    auto& pusher = MakeCrate({0, 0, 0});
    pusher.isKinematic = true;
    // The facing sides are at 0.5 and 0.7, so the pusher crosses a gap of 0.2 before it touches
    // the crate.
    auto& crate = MakeCrate({1.2f, 0, 0});
    crate.useGravity = false;
    world.Step();
    for (int i = 0; i < 25; ++i) {
        // Targets are absolute, from 0.04 up to 1.0. The pusher's face ends at 1.5, which puts the
        // crate's centre near 2.0, well past the bound below.
        pusher.MovePosition({0.04f * static_cast<float>(i + 1), 0, 0});
        world.runtime().Tick(0.02);
    }
    EXPECT_GT(crate.GetTransform().Position().x, 1.6f);
}

TEST(Rigidbody, IgnoredLayersFallThroughEachOther) {
    World world;
    MakeFloor();
    // The floor is on layer 0, the default of the helper, and the crate on 13. With the pair
    // colliding, the crate would stop at 0.5.
    Physics::IgnoreLayerCollision(0, 13);
    auto& crate = MakeCrate({0, 1, 0}, 13);
    world.Advance(1.0);
    EXPECT_LT(Height(crate), -1.0f);
}

TEST(Rigidbody, LayerChangeUpdatesTheFilter) {
    World world;
    MakeFloor();
    Physics::IgnoreLayerCollision(0, 13);
    auto& crate = MakeCrate({0, 1, 0});
    world.Advance(2.0);
    // Resting first proves that the floor does hold layer 0, so the later fall can come from the
    // layer change alone.
    ASSERT_NEAR(Height(crate), 0.5f, 0.03f);
    crate.GetGameObject().SetLayer(13);
    world.Advance(1.0);
    EXPECT_LT(Height(crate), -1.0f);
}

TEST(Rigidbody, RestingBodyFallsWhenTheFloorGoes) {
    World world;
    auto& floor = MakeFloor();
    auto& crate = MakeCrate({0, 0.6f, 0});
    world.Advance(4.0);  // long enough for Bullet to put it to sleep
    ASSERT_NEAR(Height(crate), 0.5f, 0.03f);
    // A sleeping body is not simulated, so losing its support has to wake it; otherwise it would
    // hang at 0.5.
    floor.SetEnabled(false);
    world.Advance(0.5);
    EXPECT_LT(Height(crate), 0.0f);
}

// Kinematic bodies sleep while nothing moves them; moving one wakes it and what rested on it, both
// by its transform and by MovePosition, however long it slept.
TEST(Rigidbody, ASleepingKinematicBodyWakesWhenMoved) {
    for (bool byMovePosition : {false, true}) {
        World world;
        // The platform is 0.2 thick with its top at 0.1, so a unit crate rests with its centre at
        // 0.6.
        auto& platform = MakeBox("Platform", {0, 0, 0}, {4, 0.2f, 4});
        auto& body = platform.GetGameObject().AddComponent<Rigidbody>();
        body.isKinematic = true;
        auto& crate = MakeCrate({0, 0.7f, 0});
        world.Advance(4.0);  // both asleep by now
        ASSERT_NEAR(Height(crate), 0.6f, 0.03f) << byMovePosition;
        if (byMovePosition)
            body.MovePosition({10, 0, 0});
        else
            platform.GetTransform().SetPosition({10, 0, 0});
        world.Advance(0.5);
        EXPECT_LT(Height(crate), -0.3f) << "the crate falls once its platform has gone, by MovePosition: " << byMovePosition;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray({10, 5, 0}, {0, -1, 0}), hit, 10)) << byMovePosition;
        EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f) << "queries find the platform where it went";
        // Asleep again where it went, it still holds a crate dropped on it.
        world.Advance(3.0);
        auto& second = MakeCrate({10, 1.5f, 0});
        world.Advance(2.0);
        EXPECT_NEAR(Height(second), 0.6f, 0.03f) << byMovePosition;
    }
}

// Forces and switches between kinematic and dynamic in the same frame or in frames apart: an
// impulse added in the frame a body is released acts in that step; one added while it was
// kinematic is dropped, and one added in the frame it turns kinematic does not act later.
TEST(Rigidbody, ForcesFollowTheKindTheBodyHasAtTheStep) {
    struct Case {
        const char* what;
        bool kinematicFirst;
        bool impulseBeforeSwitch;  // a step before the switch, else in the switch's frame
        float speedAfter;          // along x, two steps after the switch; impulse 4, mass 2
    };
    const Case cases[] = {
        {"released with an impulse in the same frame", true, false, 2.0f},
        {"impulse while kinematic, released a step later", true, true, 0.0f},
        {"made kinematic with an impulse in the same frame, then released", false, false, 0.0f},
    };
    for (const Case& c : cases) {
        World world;
        auto& body = MakeCrate({0, 0, 0});
        body.mass = 2;
        body.useGravity = false;
        body.isKinematic = c.kinematicFirst;
        world.runtime().Tick(0.02);
        if (c.impulseBeforeSwitch) {
            body.AddForce({4, 0, 0}, ForceMode::Impulse);
            world.runtime().Tick(0.02);
        }
        // Releases a body that started kinematic, or makes a dynamic one kinematic. No tick lies
        // between this and the impulse on the next line, so the step sees both together.
        body.isKinematic = !c.kinematicFirst;
        if (!c.impulseBeforeSwitch) body.AddForce({4, 0, 0}, ForceMode::Impulse);
        world.runtime().Tick(0.02);
        // The third case has now had one step as a kinematic body. If its impulse had been kept,
        // the ticks below would show a speed of 4 / 2 = 2.
        if (!c.kinematicFirst) body.isKinematic = false;  // released again
        world.runtime().Tick(0.02);
        world.runtime().Tick(0.02);
        EXPECT_NEAR(body.velocity.x, c.speedAfter, 1e-3f) << c.what;
    }
}

// A Rigidbody destroyed in a frame is no body at that frame's step: its move is not taken and the
// collider stays where it was, as a static one.
TEST(Rigidbody, BodyDestroyedThisFrameTakesNoMove) {
    World world;
    auto& body = MakeCrate({0, 0, 5});
    body.isKinematic = true;
    world.Step();
    body.MovePosition({0, 0, 8});
    // The move is queued first, so the next tick finds both the move and the destruction pending.
    // Just the component is destroyed; the object is still found by name below.
    Object::Destroy(&body);
    world.runtime().Tick(0.02);
    world.runtime().Tick(0.02);
    EXPECT_FLOAT_EQ(world.Find("Crate")->GetTransform().Position().z, 5);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST(Rigidbody, RemovingTheBodyLeavesAStaticCollider) {
    World world;
    auto& crate = MakeCrate({0, 0, 5});
    world.Advance(0.3);
    float y = Height(crate);
    ASSERT_LT(y, -0.1f);
    // The crate reference is dead after this call, which is why the height was saved before it and
    // the object is looked up by name afterwards.
    Object::DestroyImmediate(&crate);
    world.Advance(0.3);
    auto& go = *world.Find("Crate");
    EXPECT_FLOAT_EQ(go.GetTransform().Position().y, y);
    RaycastHit hit;
    // The ray runs at the saved height, because the collider must stay where the fall left it.
    ASSERT_TRUE(Physics::Raycast(Ray({0, y, 0}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST(Rigidbody, BodyAddedLaterTakesOverTheCollider) {
    World world;
    auto& box = MakeBox("Crate", {0, 2, 0}, {1, 1, 1});
    world.Advance(0.2);
    EXPECT_FLOAT_EQ(box.GetTransform().Position().y, 2);
    box.GetGameObject().AddComponent<Rigidbody>();
    world.Advance(0.3);
    EXPECT_LT(box.GetTransform().Position().y, 1.8f);
}

TEST(Rigidbody, ChildColliderMovesWithItsBody) {
    World world;
    MakeFloor();
    auto& crate = MakeCrate({0, 3, 0});
    auto& handle = MakeBox("Handle", {0, 3.75f, 0}, {0.2f, 0.5f, 0.2f});
    // The handle has no body of its own. Its top is 0.75 + 0.25 = 1.0 above the crate's centre, so
    // with the crate at rest the ray meets it at 0.5 + 1.0 = 1.5.
    handle.GetTransform().SetParent(&crate.GetTransform());
    world.Advance(3.0);
    EXPECT_NEAR(Height(crate), 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), hit, 100));
    EXPECT_EQ(hit.collider, &handle);
    EXPECT_NEAR(hit.point.y, 1.5f, 0.05f);
}

}  // namespace
}  // namespace engine::testing
