/*
 * Drives CharacterController::Move through small scenes and checks where the capsule ends up,
 * which CollisionFlags come back and when isGrounded() holds. A World is created before any
 * object, then the scene builders place boxes and one controller. Downward motion is part of the
 * delta a test passes in, so walking tests repeat a small sideways step plus kGravityStep. Flags
 * describe a single Move, so loops that check them keep the last value. Step and slope limits are
 * tested against the controller's defaults with parameterised cases on both sides of the limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/physics/Physics.h"
#include "tests/common/World.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace engine::testing {
namespace {

// Downward part of one walking move. At 0.15 a move, the drop of 2 from the ledge takes about 14
// moves, which fits the 60-move loop after the walk to the edge.
constexpr float kGravityStep = -0.15f;

// Distance between the controller's capsule axis and an axis-aligned box, less the radius: negative
// means the capsule is inside the box.
float Clearance(const CharacterController& cc, const BoxCollider& box) {
    Vector3 c = cc.GetTransform().Position() + cc.center;
    // Half the length of the capsule's inner segment. A height under twice the radius gives 0, so
    // the capsule is then measured as a sphere.
    float half = std::max(cc.height * 0.5f - cc.radius, 0.0f);
    // Rotation, scale and the box's center offset are ignored, so the result holds only for boxes
    // left as MakeBox builds them.
    Vector3 lo = box.GetTransform().Position() - box.size * 0.5f;
    Vector3 hi = box.GetTransform().Position() + box.size * 0.5f;
    // Distance from v to the interval [a, b], and 0 inside it: gap(3, 1, 2) is 1.
    auto gap = [](float v, float a, float b) { return std::max({a - v, 0.0f, v - b}); };
    float dx = gap(c.x, lo.x, hi.x);
    float dz = gap(c.z, lo.z, hi.z);
    // The segment's top is compared with the box's underside and its bottom with the box's top
    // face; 0 when the two spans overlap in height.
    float dy = std::max({lo.y - (c.y + half), 0.0f, (c.y - half) - hi.y});
    // The root is never negative, so the result stops at -radius however deep the capsule is. It
    // tells whether there is overlap, not the full depth.
    return std::sqrt(dx * dx + dy * dy + dz * dz) - cc.radius;
}

Vector3 Pos(const CharacterController& cc) { return cc.GetTransform().Position(); }

TEST(CharacterController, StandsOnTheFloorAndReportsBelow) {
    World world;
    MakeFloor();
    auto& cc = MakeController({0, 1.5f, 0});
    EXPECT_FALSE(cc.isGrounded());
    CollisionFlags flags = CollisionFlags::None;
    // Ten moves offer 1.5 of descent for a drop of 0.5, so the later ones press against the floor.
    // The last of them must still report Below.
    for (int i = 0; i < 10; ++i) flags = cc.Move({0, kGravityStep, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
    EXPECT_TRUE(cc.isGrounded());
    // Centre 1 above the floor, plus up to one skin.
    EXPECT_GE(Pos(cc).y, 1.0f);
    EXPECT_LE(Pos(cc).y, 1.0f + cc.skinWidth + 1e-3f);
}

TEST(CharacterController, SlidesAlongAWallAndStaysOutOfIt) {
    World world;
    MakeFloor();
    auto& wall = MakeBox("Wall", {2, 1.5f, 0}, {1, 3, 20});
    auto& cc = MakeController({0, 1.05f, 0});
    auto& probe = cc.GetGameObject().AddComponent<PhysicsProbe>();
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < 60; ++i) {
        flags = cc.Move({0.1f, kGravityStep, 0.1f});
        // Checked after each move, because a brief dip into the wall could be corrected by the
        // time the loop ends.
        ASSERT_GE(Clearance(cc, wall), -1e-3f) << "move " << i;
    }
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    // The wall's near face is at 2 - 0.5 = 1.5, and the capsule's axis stops one radius before it.
    EXPECT_NEAR(Pos(cc).x, 1.5f - cc.radius, cc.skinWidth + 1e-2f);
    // Sixty moves of 0.1 ask for 6 along z; the bound allows a loss of 0.5.
    EXPECT_GT(Pos(cc).z, 5.5f) << "the motion along the wall is kept";
    // The floor may report hits too, so the wall's hit is searched for rather than taken from a
    // fixed place in the list.
    auto it = std::find_if(probe.hits.begin(), probe.hits.end(), [&](auto& h) { return h.collider == &wall; });
    ASSERT_NE(it, probe.hits.end());
    EXPECT_EQ(it->controller, &cc);
    EXPECT_NEAR(it->normal.x, -1.0f, 1e-2f);
}

TEST(CharacterController, NeverEndsUpInsideStaticBoxes) {
    World world;
    std::vector<BoxCollider*> boxes;
    boxes.push_back(&MakeFloor(12));
    boxes.push_back(&MakeBox("Ceiling", {0, 4.5f, 0}, {12, 1, 12}));
    // Thin walls: a long motion must still stop at them.
    boxes.push_back(&MakeBox("WallE", {5.025f, 2, 0}, {0.05f, 4, 10}));
    boxes.push_back(&MakeBox("WallW", {-5.025f, 2, 0}, {0.05f, 4, 10}));
    boxes.push_back(&MakeBox("WallN", {0, 2, 5.025f}, {10, 4, 0.05f}));
    boxes.push_back(&MakeBox("WallS", {0, 2, -5.025f}, {10, 4, 0.05f}));
    boxes.push_back(&MakeBox("Table", {2, 0.4f, 2}, {1.5f, 0.8f, 1}));
    boxes.push_back(&MakeBox("Step", {-2, 0.125f, -2}, {1, 0.25f, 1}));
    boxes.push_back(&MakeBox("Pillar", {-2, 2, 2}, {0.3f, 4, 0.3f}));
    auto& cc = MakeController({0, 1.1f, 0});
    // The fixed seed repeats the same walk with a given standard library, so a reported move
    // number can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-3.0f, 3.0f);
    for (int i = 0; i < 400; ++i) {
        // Up to 3 sideways in one move, against walls 0.05 thick: a check of the end position
        // alone would let the controller jump through.
        Vector3 delta{d(rng), d(rng) * 0.5f, d(rng)};
        cc.Move(delta);
        Vector3 p = Pos(cc);
        for (auto* box : boxes) ASSERT_GE(Clearance(cc, *box), -2e-3f) << "move " << i << " into " << box->Name();
        // Clearance is also positive on the far side of a wall, so a controller that tunnelled out
        // would pass it. The inner wall faces are at 5.025 - 0.025 = 5, and the centre must stay
        // within them.
        ASSERT_LT(std::abs(p.x), 5.0f) << "move " << i;
        ASSERT_LT(std::abs(p.z), 5.0f) << "move " << i;
        ASSERT_GT(p.y, 0.9f) << "move " << i;
    }
}

TEST(CharacterController, WalksOffALedgeFallsAndLands) {
    World world;
    MakeFloor();
    MakeBox("Ledge", {0, 1, 0}, {4, 2, 4});  // top at 2
    auto& cc = MakeController({0, 3.05f, 0});
    cc.Move({0, kGravityStep, 0});
    ASSERT_TRUE(cc.isGrounded());
    bool fell = false;
    // Stops at the first landing after a fall. Being grounded on the ledge does not end the loop,
    // since fell is still false there.
    for (int i = 0; i < 60 && !(fell && cc.isGrounded()); ++i) {
        cc.Move({0.1f, kGravityStep, 0});
        if (!cc.isGrounded()) fell = true;
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(cc.isGrounded());
    // The landing place must be more than a radius past the ledge's edge at x = 2, or the capsule
    // would overlap its side.
    EXPECT_GT(Pos(cc).x, 2.0f + cc.radius);
    EXPECT_NEAR(Pos(cc).y, 1.0f, cc.skinWidth + 1e-2f);
}

// stepOffset keeps its default in these tests, so the cases bracket it: a step of 0.25 is climbed
// and one of 0.5 is not.
struct StepCase {
    float stepHeight;
    bool climbed;
};

class ControllerStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ControllerStep, ClimbsStepsUpToStepOffset) {
    World world;
    MakeFloor();
    float h = GetParam().stepHeight;
    // The front face is at 12 - 10 = 2 and the top at h. Fifty moves of 0.1 ask for x = 5, well
    // onto the step.
    MakeBox("Step", {12, h * 0.5f, 0}, {20, h, 4});
    auto& cc = MakeController({0, 1.05f, 0});
    for (int i = 0; i < 50; ++i) {
        cc.Move({0.1f, kGravityStep, 0});
        ASSERT_GT(Pos(cc).y, 0.99f);
    }
    if (GetParam().climbed) {
        EXPECT_GT(Pos(cc).x, 2.5f);
        EXPECT_NEAR(Pos(cc).y, 1.0f + h, cc.skinWidth + 1e-2f);
        EXPECT_TRUE(cc.isGrounded());
    } else {
        // Blocked by the face at x = 2, the centre can come no closer than one radius.
        EXPECT_LT(Pos(cc).x, 2.0f - cc.radius + 1e-3f);
        EXPECT_NEAR(Pos(cc).y, 1.0f, cc.skinWidth + 1e-2f);
    }
}

INSTANTIATE_TEST_SUITE_P(CharacterController, ControllerStep,
                         ::testing::Values(StepCase{0.1f, true}, StepCase{0.25f, true}, StepCase{0.5f, false},
                                           StepCase{1.0f, false}));

// slopeLimit keeps its default, which must lie between the 35 degrees that are climbed and the 60
// that are not.
struct SlopeCase {
    float degrees;
    bool climbs;
};

class ControllerSlope : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(ControllerSlope, SlopesAboveTheLimitAreWalls) {
    World world;
    MakeFloor();
    float a = GetParam().degrees * 0.017453292f;
    // The up vector turned by a about z, which is the normal of the slab's top face. Going back
    // along it by half the thickness makes that face pass through (1, 0, 0): at 20 degrees n is
    // about (-0.34, 0.94, 0) and the slab's centre (1.17, -0.47, 0).
    Vector3 n{-std::sin(a), std::cos(a), 0};
    // A thick slab whose top face rises along +x from the line x = 1 on the floor.
    GameObject& ramp = Place("Ramp", Vector3{1, 0, 0} - n * 0.5f);
    ramp.GetTransform().SetRotation(math::Euler(0, 0, GetParam().degrees));
    ramp.AddComponent<BoxCollider>().size = {30, 1, 6};
    auto& cc = MakeController({-1, 1.05f, 0});
    for (int i = 0; i < 60; ++i) cc.Move({0.1f, kGravityStep, 0});
    if (GetParam().climbs) {
        // Unhindered, the walk ends at x = 5, where a 20 degree ramp has risen 4 * 0.364 = 1.46. A
        // centre above 2 leaves room for ground lost on the climb.
        EXPECT_GT(Pos(cc).y, 2.0f);
    } else {
        EXPECT_LT(Pos(cc).y, 1.6f);
        EXPECT_LT(Pos(cc).x, 1.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(CharacterController, ControllerSlope,
                         ::testing::Values(SlopeCase{20, true}, SlopeCase{35, true}, SlopeCase{60, false},
                                           SlopeCase{75, false}));

TEST(CharacterController, BumpingTheCeilingReportsAbove) {
    World world;
    MakeFloor();
    MakeBox("Ceiling", {0, 2.75f, 0}, {10, 0.5f, 10});  // underside at 2.5
    auto& cc = MakeController({0, 1.05f, 0});
    // The capsule's top starts at 1.05 + 1 = 2.05, so only 0.45 of the requested 1.0 fits. The
    // move must be shortened, not refused, hence the lower bound of 1.3 below.
    CollisionFlags flags = cc.Move({0, 1.0f, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    EXPECT_LE(Pos(cc).y + 1.0f, 2.5f);
    EXPECT_GT(Pos(cc).y, 1.3f);
}

TEST(CharacterController, TriggersAndIgnoredLayersAreNoObstacles) {
    World world;
    MakeTrigger("Zone", {0, 1, 2}, {4, 2, 1});
    MakeBox("Glass", {0, 1, 4}, {4, 2, 0.2f}, 13);
    Physics::IgnoreLayerCollision(0, 13);
    auto& cc = MakeController({0, 1, 0});
    // One move crosses both the trigger and the glass. There is no floor and no downward part, so
    // any flag could only come from those two.
    CollisionFlags flags = cc.Move({0, 0, 6});
    EXPECT_EQ(flags, CollisionFlags::None);
    EXPECT_NEAR(Pos(cc).z, 6.0f, 1e-4f);
}

TEST(CharacterController, DisabledControllerDoesNotMove) {
    World world;
    auto& cc = MakeController({0, 1, 0});
    cc.SetEnabled(false);
    EXPECT_EQ(cc.Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Pos(cc), Vector3(0, 1, 0));
}

TEST(CharacterController, NonFiniteMotionIsRefused) {
    World world;
    auto& cc = MakeController({0, 1, 0});
    EXPECT_EQ(cc.Move({std::nanf(""), 0, 0}), CollisionFlags::None);
    // A NaN stored in the transform would spread to later positions, so the start must be kept
    // exactly.
    EXPECT_EQ(Pos(cc), Vector3(0, 1, 0));
}

TEST(CharacterController, IsPushedOutOfWhatMovesIntoIt) {
    World world;
    MakeFloor();
    auto& cc = MakeController({0, 1.05f, 0});
    cc.Move({0, kGravityStep, 0});
    auto& door = MakeBox("Door", {3, 1.5f, 0}, {0.2f, 3, 3});
    door.GetGameObject().AddComponent<Rigidbody>().isKinematic = true;
    world.Step();
    // The door jumps to span x 0.2 to 0.4, right beside the controller's axis at 0, so the overlap
    // comes from the door and not from a Move. The two steps bring the new pose into the physics
    // world before the next Move is checked.
    door.GetTransform().SetPosition({0.3f, 1.5f, 0});
    world.Step(2);
    cc.Move({0, kGravityStep, 0});
    EXPECT_GE(Clearance(cc, door), -2e-3f);
    EXPECT_LT(Pos(cc).x, 0.3f - 0.1f - cc.radius + 1e-2f);
}

TEST(CharacterController, VelocityIsTheLastMoveOverTheFrame) {
    World world;
    auto& cc = MakeController({0, 1, 0});
    // Move is called from Update, once a frame, so the velocity read afterwards is 0.1 divided by
    // the frame time.
    struct Mover : Behaviour {
        CharacterController* cc = nullptr;
        void Update() override { cc->Move({0.1f, 0, 0}); }
    };
    cc.GetGameObject().AddComponent<Mover>().cc = &cc;
    world.Step(3);
    EXPECT_NEAR(cc.velocity().x, 0.1f / static_cast<float>(world.dt()), 1e-2f);
}

}  // namespace
}  // namespace engine::testing
