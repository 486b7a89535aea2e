/*
 * Checks rotation conventions and parent-child behaviour of transforms. Euler angles are converted
 * to rotations and back, or applied to the forward vector, while the hierarchy tests build small
 * object trees and compare local with world poses.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// Compares each component separately, since rotation arithmetic leaves small rounding errors.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Angles come back wrapped into one turn: -90 reads as 270 and 370 as 10.
TEST(Transform, EulerAnglesRoundTripInZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 90, 0}},   {{0, -90, 0}, {0, 270, 0}}, {{30, 45, 60}, {30, 45, 60}},
        {{-30, 0, 0}, {330, 0, 0}}, {{0, 370, 0}, {0, 10, 0}},  {{10, 200, 350}, {10, 200, 350}},
    };
    for (auto& c : cases) ExpectNear(math::EulerAngles(math::Euler(c.in)), c.out, 1e-3f);
}

TEST(Transform, YawTurnsForwardTowardPlusXAndPitchLooksDown) {
    ExpectNear(math::Euler(0, 90, 0) * math::forward, {1, 0, 0});
    ExpectNear(math::Euler(90, 0, 0) * math::forward, {0, -1, 0});
    // Z first, then X, then Y: the roll does not change where forward points.
    ExpectNear(math::Euler(0, 90, 45) * math::forward, {1, 0, 0});
}

TEST(Transform, SetParentKeepsWorldPoseOrLocalValues) {
    World world;
    auto& parent = world.Create("p");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    auto& a = world.Create("a");
    a.GetTransform().SetPosition({10, 0, 5});
    a.GetTransform().SetParent(&parent.GetTransform(), true);
    ExpectNear(a.GetTransform().Position(), {10, 0, 5});
    // The parent's yaw of 90 maps its local X to world -Z, so the world offset (0, 0, 5) becomes
    // (-5, 0, 0) locally.
    ExpectNear(a.GetTransform().LocalPosition(), {-5, 0, 0});
    auto& b = world.Create("b");
    b.GetTransform().SetLocalPosition({0, 0, 1});
    b.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(b.GetTransform().LocalPosition(), {0, 0, 1});
    // Local values are kept, so the child moves: local forward is world +X here, giving 10 + 1 =
    // 11.
    ExpectNear(b.GetTransform().Position(), {11, 0, 0});
    EXPECT_EQ(parent.GetTransform().ChildCount(), 2);
    EXPECT_EQ(b.GetTransform().GetSiblingIndex(), 1);
    b.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(parent.GetTransform().GetChild(0), &b.GetTransform());
}

TEST(Transform, ReparentingIntoOwnChildIsRefused) {
    World world;
    auto& a = world.Create("a");
    auto& b = world.Create("b");
    b.GetTransform().SetParent(&a.GetTransform());
    // Accepting this would make a cycle, with each object its own ancestor, so a must stay a root.
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
}

}  // namespace
}  // namespace engine::testing
