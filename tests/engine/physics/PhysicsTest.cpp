/*
 * Tests the static queries of Physics against boxes in front of a common ray: which collider is
 * hit, at what distance, and how layer masks, trigger settings and transforms change the answer.
 * Colliders can be hit as soon as they are built, and disabling or destroying them hides them at
 * once. Moved transforms reach the queries only through world.Step() or Physics::SyncTransforms(),
 * so tests that move something call one of these before casting.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "tests/common/World.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::testing {
namespace {

constexpr float kTol = 1e-3f;
// Starts at the origin along +z, so an unrotated box at depth z is hit at z minus half its depth:
// 5 - 0.5 = 4.5 for a unit box at 5.
const Ray kForward({0, 0, 0}, {0, 0, 1});

TEST(Physics, RaycastReportsTheNearestHitOfTheMaskOnly) {
    World world;
    auto& near = MakeBox("Near", {0, 0, 5}, {1, 1, 1}, LayerMask::NameToLayer("Default"));
    auto& far = MakeBox("Far", {0, 0, 10}, {2, 2, 2}, LayerMask::NameToLayer("Water"));

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit, 100));
    EXPECT_EQ(hit.collider, &near);
    EXPECT_EQ(hit.transform, &near.GetTransform());
    EXPECT_NEAR(hit.distance, 4.5f, kTol);
    EXPECT_NEAR(hit.point.z, 4.5f, kTol);
    EXPECT_NEAR(hit.normal.z, -1.0f, kTol);

    // The mask hides the nearer box, so the ray passes through it to the front face of the far one
    // at 10 - 1 = 9.
    ASSERT_TRUE(Physics::Raycast(kForward, hit, 100, LayerMask::GetMask("Water")));
    EXPECT_EQ(hit.collider, &far);
    EXPECT_NEAR(hit.distance, 9.0f, kTol);

    EXPECT_FALSE(Physics::Raycast(kForward, hit, 100, LayerMask::GetMask("UI")));
    EXPECT_FALSE(Physics::Raycast(kForward, hit, 4.4f)) << "beyond maxDistance";
}

TEST(Physics, DefaultMaskSkipsIgnoreRaycastLayer) {
    World world;
    MakeBox("Hidden", {0, 0, 5}, {1, 1, 1}, LayerMask::NameToLayer("Ignore Raycast"));
    auto& behind = MakeBox("Behind", {0, 0, 8}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit, 100));
    EXPECT_EQ(hit.collider, &behind);
    // The hidden layer is reachable only when the caller names it in the mask, as AllLayers does.
    ASSERT_TRUE(Physics::Raycast(kForward, hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.collider->Name(), "Hidden");
}

TEST(Physics, RaycastRefusesDegenerateRays) {
    World world;
    MakeBox("Box", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), hit, 100));
    EXPECT_FALSE(Physics::Raycast(kForward, hit, -1));
    EXPECT_FALSE(Physics::Raycast(kForward, hit, nan));
    EXPECT_FALSE(Physics::Raycast(Ray({nan, 0, 0}, {0, 0, 1}), hit, 100));
    // An infinite distance is valid, unlike NaN or a negative one: a check that merely demands a
    // finite value would break this.
    EXPECT_TRUE(Physics::Raycast(kForward, hit, std::numeric_limits<float>::infinity()));
}

enum class Removal { Disable, Deactivate, Destroy, DestroyImmediate };

class PhysicsRemoval : public ::testing::TestWithParam<Removal> {};

TEST_P(PhysicsRemoval, RemovedCollidersVanishFromQueriesAtOnce) {
    World world;
    auto& near = MakeBox("Near", {0, 0, 5}, {1, 1, 1});
    auto& far = MakeBox("Far", {0, 0, 10}, {1, 1, 1});
    // Lets the colliders go through a step first, so that removal is tested on settled ones and
    // not on ones that have just joined.
    world.Step();
    switch (GetParam()) {
        case Removal::Disable: near.SetEnabled(false); break;
        case Removal::Deactivate: near.GetGameObject().SetActive(false); break;
        case Removal::Destroy: Object::Destroy(&near.GetGameObject()); break;
        // After this case near refers to a freed collider, so the checks below compare with far
        // only and leave near alone.
        case Removal::DestroyImmediate: Object::DestroyImmediate(&near.GetGameObject()); break;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit, 100));
    EXPECT_EQ(hit.collider, &far);
    // The later steps must not bring the removed collider back, for instance while a pending
    // Destroy is completed.
    world.Step(3);
    ASSERT_TRUE(Physics::Raycast(kForward, hit, 100));
    EXPECT_EQ(hit.collider, &far);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsRemoval,
                         ::testing::Values(Removal::Disable, Removal::Deactivate, Removal::Destroy, Removal::DestroyImmediate));

TEST(Physics, ReenabledColliderIsHitAgain) {
    World world;
    auto& box = MakeBox("Box", {0, 0, 5}, {1, 1, 1});
    box.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(kForward, 100));
    box.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(kForward, 100));
}

// The global setting decides only under UseGlobal; the Ignore and Collide cases each pair it with
// the opposite value to show that they override it.
struct TriggerCase {
    bool global;
    QueryTriggerInteraction q;
    bool hitsTrigger;
};

class PhysicsTriggers : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(PhysicsTriggers, QueriesHitTriggersPerSetting) {
    World world;
    MakeTrigger("Zone", {0, 0, 5}, {1, 1, 1});
    // Gives the ray something to hit when the trigger is skipped, so a hit is required in all
    // cases and only its target differs.
    auto& wall = MakeBox("Wall", {0, 0, 9}, {1, 1, 1});
    // Set after the World is created, because a new World starts with this setting at true.
    Physics::queriesHitTriggers = GetParam().global;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit, 100, Physics::DefaultRaycastLayers, GetParam().q));
    if (GetParam().hitsTrigger) {
        EXPECT_EQ(hit.collider->Name(), "Zone");
    } else {
        EXPECT_EQ(hit.collider, &wall);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsTriggers,
                         ::testing::Values(TriggerCase{true, QueryTriggerInteraction::UseGlobal, true},
                                           TriggerCase{false, QueryTriggerInteraction::UseGlobal, false},
                                           TriggerCase{true, QueryTriggerInteraction::Ignore, false},
                                           TriggerCase{false, QueryTriggerInteraction::Collide, true}));

TEST(Physics, QueriesHitTriggersIsTrueInEveryNewRun) {
    {
        // The inner scope ends the first world before the second begins, so its false must not
        // carry over.
        World first;
        Physics::queriesHitTriggers = false;
        EXPECT_FALSE(Physics::queriesHitTriggers.Get());
    }
    World second;
    EXPECT_TRUE(Physics::queriesHitTriggers.Get());
}

TEST(Physics, RaycastAllListsEveryHitNearestFirst) {
    World world;
    // Created out of order on purpose: the result must be sorted by distance, not by creation.
    MakeBox("C", {0, 0, 9}, {1, 1, 1});
    MakeBox("A", {0, 0, 3}, {1, 1, 1});
    MakeBox("B", {0, 0, 6}, {1, 1, 1}, LayerMask::NameToLayer("Water"));
    auto hits = Physics::RaycastAll(kForward, 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->Name(), "A");
    EXPECT_EQ(hits[1].collider->Name(), "B");
    EXPECT_EQ(hits[2].collider->Name(), "C");
    EXPECT_NEAR(hits[1].distance, 5.5f, kTol);
    // The inverted mask clears only the Water bit, which drops B and leaves A and C.
    EXPECT_EQ(Physics::RaycastAll(kForward, 100, ~LayerMask::GetMask("Water")).size(), 2u);
}

TEST(Physics, MovedParentCarriesStaticColliderAfterStep) {
    World world;
    GameObject& parent = Place("Parent", {0, 0, 0});
    auto& box = MakeBox("Child", {0, 0, 5}, {1, 1, 1});
    box.GetTransform().SetParent(&parent.GetTransform());
    // Only the parent moves. The child goes from 5 to 15, and its front face to 14.5.
    parent.GetTransform().SetPosition({0, 0, 10});
    world.Step(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit, 100));
    EXPECT_NEAR(hit.distance, 14.5f, kTol);
    EXPECT_FALSE(box.GetTransform().hasChanged) << "physics consumed the change";
}

TEST(Physics, SyncTransformsMakesMovesVisibleBeforeTheStep) {
    World world;
    auto& box = MakeBox("Box", {0, 0, 5}, {1, 1, 1});
    box.GetTransform().SetPosition({0, 0, 20});
    // Stands in for a step: without it the query could still see the box at 5. The moved front
    // face is at 20 - 0.5 = 19.5.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit, 100));
    EXPECT_NEAR(hit.distance, 19.5f, kTol);
}

TEST(Physics, WorldScaleAndRotationApply) {
    World world;
    GameObject& parent = Place("Parent", {0, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& box = MakeBox("Box", {0, 0, 10}, {1, 1, 1});
    box.GetTransform().SetParent(&parent.GetTransform());
    box.GetTransform().SetLocalScale({1, 1, 3});  // world depth 6
    box.center = {0, 0, 0.5f};                    // world offset 3 along the box's own z
    world.Step(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit, 100));
    // The collider's centre is at 10 + 3 = 13, and half the depth of 6 puts its front face at 10.
    // This also relies on SetParent keeping the world position: taken as a local one, 10 would
    // become 20 under the parent's scale.
    EXPECT_NEAR(hit.distance, 10.0f, 1e-2f);

    box.GetTransform().SetRotation(math::Euler(0, 90, 0));  // offset now along world +x, depth along x
    world.Step(2);
    // Turned, the box spans x from 3 - 3 = 0 to 6, so a ray at -0.5 just misses. Its depth along z
    // is now 2, which puts the front face at 10 - 1 = 9 for the ray below.
    EXPECT_FALSE(Physics::Raycast(Ray({-0.5f, 0, 0}, {0, 0, 1}), hit, 100));
    ASSERT_TRUE(Physics::Raycast(Ray({3, 0, 0}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-2f);
}

TEST(Physics, IgnoreLayerCollisionIsSymmetricAndChecked) {
    World world;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 7));
    Physics::IgnoreLayerCollision(3, 7);
    // Read with the layers swapped, since a pair is one setting whichever order it is given in.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 3));
    Physics::IgnoreLayerCollision(7, 3, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 7));
    // 40 is not a layer. The call must do nothing, and in particular must not be clamped to layer
    // 31.
    Physics::IgnoreLayerCollision(3, 40);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 31));
}

}  // namespace
}  // namespace engine::testing
