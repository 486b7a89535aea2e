/*
 * Checks how colliders follow their fields, transform and enabled state, mostly by casting rays at
 * them and comparing distances. Edits to a field or scale are followed by world.Step() before the
 * result is read, while enabling, disabling and deactivating are expected to show at once. Rays
 * start at a known point, so a hit distance reveals the size and orientation the physics world
 * really uses.
 */
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/common/World.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::testing {
namespace {

TEST(Collider, BoundsFollowShapeScaleAndPosition) {
    World world;
    auto& box = MakeBox("Box", {1, 2, 3}, {2, 4, 6});
    box.GetTransform().SetLocalScale({2, 1, 1});
    world.Step(2);
    // Extents are half of size times scale: 2 * 2 / 2 = 2 along x, 4 / 2 = 2 along y and 6 / 2 = 3
    // along z.
    Bounds b = box.bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-3);
    EXPECT_NEAR(b.center.y, 2, 1e-3);
    EXPECT_NEAR(b.center.z, 3, 1e-3);
    // Bullet pads bounds by a small margin.
    EXPECT_NEAR(b.extents.x, 2, 0.1);
    EXPECT_NEAR(b.extents.y, 2, 0.1);
    EXPECT_NEAR(b.extents.z, 3, 0.1);

    box.SetEnabled(false);
    // No step in between: a disabled collider reports empty bounds immediately.
    EXPECT_EQ(box.bounds().extents, Vector3(0, 0, 0));
}

TEST(Collider, EditedFieldsReshapeAtNextStep) {
    World world;
    auto& sphere = Place("Ball", {0, 0, 10}).AddComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
    // The default radius is 0.5, so the surface is met at 10 - 0.5. With radius 2 it moves to 8
    // after the steps.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-2);
    sphere.radius = 2;
    world.Step(2);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-2);
}

TEST(Collider, TriggerFlagChangeTakesEffect) {
    World world;
    auto& box = MakeBox("Box", {0, 0, 5}, {1, 1, 1});
    world.Step(2);
    // With Ignore the query sees solid colliders only, so the same ray changes its answer once the
    // box becomes a trigger.
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
    box.isTrigger = true;
    world.Step(2);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, Physics::AllLayers, QueryTriggerInteraction::Ignore));
}

// direction selects the long axis: 0 is x, 1 is y and 2 is z. The case with 7 expects an
// out-of-range value to behave like 1.
struct CapsuleCase {
    int direction;
    Ray ray;
    float distance;
};

class CapsuleAxis : public ::testing::TestWithParam<CapsuleCase> {};

TEST_P(CapsuleAxis, CapsuleLiesAlongItsDirection) {
    World world;
    auto& capsule = Place("Capsule", {0, 0, 0}).AddComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    // The height includes both round caps, so the tips are at 4 / 2 = 2 from the centre and not at
    // 2 plus the radius.
    capsule.height = 4;
    capsule.direction = GetParam().direction;
    world.Step(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(GetParam().ray, hit, 100));
    EXPECT_NEAR(hit.distance, GetParam().distance, 1e-2);
}

// A ray towards the centre along the capsule's axis meets its tip at 2; across it, its side at 0.5.
INSTANTIATE_TEST_SUITE_P(Collider, CapsuleAxis,
                         ::testing::Values(CapsuleCase{0, Ray({-10, 0, 0}, {1, 0, 0}), 8.0f},
                                           CapsuleCase{1, Ray({0, 10, 0}, {0, -1, 0}), 8.0f},
                                           CapsuleCase{2, Ray({0, 0, -10}, {0, 0, 1}), 8.0f},
                                           CapsuleCase{1, Ray({-10, 0, 0}, {1, 0, 0}), 9.5f},
                                           CapsuleCase{7, Ray({0, 10, 0}, {0, -1, 0}), 8.0f}));

TEST(Collider, AttachedRigidbodyIsTheNearestEnabledOne) {
    World world;
    GameObject& root = Place("Root", {0, 0, 0});
    auto& body = root.AddComponent<Rigidbody>();
    auto& child = MakeBox("Child", {0, 1, 0}, {1, 1, 1});
    child.GetTransform().SetParent(&root.GetTransform());
    auto& loose = MakeBox("Loose", {5, 0, 0}, {1, 1, 1});
    // The child has no body of its own, so the lookup must climb to the parent.
    EXPECT_EQ(child.attachedRigidbody(), &body);
    EXPECT_EQ(loose.attachedRigidbody(), nullptr);
    // The body is looked up afresh or kept current: disabling it takes effect without a step.
    body.SetEnabled(false);
    EXPECT_EQ(child.attachedRigidbody(), nullptr);
}

TEST(Collider, WorldCountsOnlyEnabledColliders) {
    World world;
    auto& a = MakeBox("A", {0, 0, 0}, {1, 1, 1});
    MakeBox("B", {3, 0, 0}, {1, 1, 1});
    auto& w = world.runtime().Get<PhysicsWorld>();
    EXPECT_EQ(w.ColliderCount(), 2u);
    a.SetEnabled(false);
    EXPECT_EQ(w.ColliderCount(), 1u);
    a.GetGameObject().SetActive(false);
    // A collider counts only when it is enabled and its object is active. Enabling it here meets
    // just one of the two, so it joins when the object is activated below.
    a.SetEnabled(true);
    EXPECT_EQ(w.ColliderCount(), 1u) << "an inactive object's collider stays out";
    a.GetGameObject().SetActive(true);
    EXPECT_EQ(w.ColliderCount(), 2u);
}

}  // namespace
}  // namespace engine::testing
