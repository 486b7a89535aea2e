// Taking characters down: the pistol's shot, death once, the blood effect and bullet decals, and
// the ragdoll of a jointed figure.
#include <gtest/gtest.h>

#include <cmath>

#include "app/Types.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/Decal.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Find.h"
#include "gameplay/NpcHealth.h"
#include "gameplay/Pistol.h"
#include "gameplay/RagDollController.h"
#include "tests/common/World.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// A camera at eye height looking along +Z with the pistol, a blood template and a decal template.
struct Range {
    engine::testing::World world;
    Pistol* pistol = nullptr;
    GameObject* cam = nullptr;

    Range() {
        // Types are registered before the load, because the JSON names its components by string
        // and the loader has to find them.
        RegisterAllTypes();
        // Both templates are inactive, so neither is counted as a live effect or decal: what the
        // tests count are the copies made by shooting. The pistol's fields refer to the other
        // objects by their ids in this same JSON.
        world.LoadJson(R"({"objects": [
          {"id": "blood", "name": "Blood", "active": false, "components": [{"type": "ParticleSystem", "playOnAwake": true}]},
          {"id": "hole", "name": "BulletHole", "active": false, "components": [{"type": "Decal"}]},
          {"id": "cam", "name": "Camera", "transform": {"position": [0, 1.6, 0]}, "components": [{"type": "Camera"}]},
          {"id": "gun", "name": "Pistol", "components": [{"type": "Pistol", "Cam": "cam", "BloodEffect": "blood", "BulletDecal": "hole"}]}
        ]})");
        pistol = world.Find("Pistol")->GetComponent<Pistol>();
        cam = world.Find("Camera");
        world.Step();
    }
    // Puts the near face of the wall exactly at z: the box is 0.2 thick and its centre sits 0.1
    // further away. Wall(5) therefore spans 5 to 5.2, and a decal's distance can be measured from
    // 5.
    GameObject& Wall(float z) {
        GameObject& w = world.Create("Wall");
        w.GetTransform().SetPosition({0, 1.5f, z + 0.1f});
        w.AddComponent<engine::BoxCollider>().size = {4, 3, 0.2f};
        return w;
    }
    // The object's origin is at the feet. A height of 1.8 around a centre at 0.9 makes the capsule
    // span y 0 to 1.8, so the camera's ray at 1.6 meets its rounded top, which begins at 1.5.
    NpcHealth& Character(float z) {
        GameObject& c = world.Create("Character");
        c.GetTransform().SetPosition({0, 0, z});
        auto& capsule = c.AddComponent<engine::CapsuleCollider>();
        capsule.center = {0, 0.9f, 0};
        capsule.height = 1.8f;
        capsule.radius = 0.3f;
        return c.AddComponent<NpcHealth>();
    }
    // Counts active objects whose name begins with the given text; rfind with position 0 is a
    // prefix test, so a copy whose name has something appended still counts. Searching by
    // Transform finds objects whatever other components they carry.
    int Live(const char* name) {
        int n = 0;
        for (auto* ps : engine::FindObjectsOfType<engine::Transform>())
            if (ps->GetGameObject().Name().rfind(name, 0) == 0 && ps->GetGameObject().ActiveInHierarchy()) ++n;
        return n;
    }
};

TEST(Pistol, ACharacterHitTwiceDiesOnceAndBleedsEachTime) {
    Range r;
    NpcHealth& npc = r.Character(6);
    int deaths = 0;
    npc.OnDead.AddListener([&] { ++deaths; });
    r.world.Step();
    // The second shot lands on a character that is already dead. It has to bleed again without
    // raising OnDead a second time, so the two counts below differ.
    for (int shot = 0; shot < 2; ++shot) {
        r.pistol->Shoot();
        r.world.Step();
    }
    EXPECT_TRUE(npc.IsDead);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(r.Live("Blood"), 2) << "a blood effect per shot";
    // A hit on a character gives blood instead of a decal.
    EXPECT_EQ(engine::Decal::LiveCount(), 0);
    r.world.Advance(2.1);
    EXPECT_EQ(r.Live("Blood"), 0) << "effects last two seconds";
}

TEST(Pistol, TheKeyPFiresAndAMissingCameraIsSkipped) {
    Range r;
    NpcHealth& npc = r.Character(6);
    r.world.Step();
    auto& input = *engine::Input::System();
    // 112 is the character code of a lower-case p. The key is held for one frame and then
    // released, so the press is seen by exactly one step.
    input.SetKey(112, true);
    r.world.Step();
    input.SetKey(112, false);
    r.world.Step();
    EXPECT_TRUE(npc.IsDead);
    // A gun with no first-person controller and no camera: flash and sound only.
    GameObject& bare = r.world.Create("BareGun");
    Pistol& gun = bare.AddComponent<Pistol>();
    r.world.Step();
    EXPECT_FALSE(gun.Cam);
    // With Cam unset there is no ray to cast, so the call has to return without touching a target.
    // The decal count stays 0 because the earlier shot hit a character, not a wall.
    gun.Shoot();
    r.world.Step();
    EXPECT_EQ(engine::Decal::LiveCount(), 0);
}

TEST(Pistol, AWallWithinRangeKeepsADecalFacingOutAndNoDeath) {
    struct Case {
        float wallZ;
        int decals;
    };
    // The wall at 5 is within the pistol's reach and the one at 25 is not. In the first case the
    // character stands at 7, close enough to be hit if the wall did not stop the shot.
    for (const Case& c : {Case{5, 1}, Case{25, 0}}) {
        SCOPED_TRACE(c.wallZ);
        // A fresh world for each case keeps the first case's decal out of the second case's count.
        Range r;
        r.Wall(c.wallZ);
        NpcHealth& behind = r.Character(c.wallZ + 2);
        r.world.Step();
        r.pistol->Shoot();
        r.world.Step();
        EXPECT_EQ(engine::Decal::LiveCount(), c.decals);
        EXPECT_FALSE(behind.IsDead);
        if (c.decals == 0) continue;
        auto decals = engine::FindObjectsOfType<engine::Decal>();
        ASSERT_EQ(decals.size(), 1u);
        const engine::Transform& t = decals[0]->GetTransform();
        // The face that was hit looks back at the camera, so its normal is (0, 0, -1) and the
        // decal's forward has to match it.
        EXPECT_NEAR(t.Forward().z, -1, 1e-4) << "faces along the wall's normal, towards the shooter";
        // For the wall at 5 this is 4.95, on the shooter's side of the surface.
        EXPECT_NEAR(t.Position().z, c.wallZ - 0.05f, 1e-3) << "0.05 off the surface";
    }
}

TEST(Pistol, DecalsPastTheCapRemoveTheOldest) {
    Range r;
    r.Wall(5);
    r.world.Step();
    // Six shots more than the cap, fired within a single frame, so the limit has to hold without
    // frames passing between decals.
    for (int i = 0; i < engine::Decal::kDefaultCap + 6; ++i) r.pistol->Shoot();
    r.world.Step();
    EXPECT_EQ(engine::Decal::LiveCount(), engine::Decal::kDefaultCap);
}

TEST(Pistol, TheBloodEffectPointsAlongTheHitNormal) {
    Range r;
    // At x 0.2 and y 1.6 the ray meets the round top of radius 0.3, centred at y 1.5. The normal
    // there is about (0.67, 0.33, -0.67). An effect that simply faced back along the ray would
    // score 0.67 in the dot product below and fail.
    r.cam->GetTransform().SetPosition({0.2f, 1.6f, 0});  // off the capsule's axis: a slanted normal
    r.Character(6);
    r.world.Step();
    engine::RaycastHit hit;
    // Casts the shot's ray beforehand to learn the expected normal, while nothing else stands in
    // the way.
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray(r.cam->GetTransform().Position(), {0, 0, 1}), hit, 20));
    r.pistol->Shoot();
    r.world.Step();
    auto effects = engine::FindObjectsOfType<engine::ParticleSystem>();
    ASSERT_EQ(effects.size(), 1u);
    // 0.999 allows an error of about 2.5 degrees.
    EXPECT_GT(glm::dot(effects[0]->GetTransform().Forward(), hit.normal), 0.999f);
}

TEST(NpcHealth, CrossWiredDeathsEndOnceEach) {
    engine::testing::World world;
    RegisterAllTypes();
    world.LoadJson(R"({"objects": [
      {"id": "a", "name": "A", "components": [{"type": "NpcHealth", "OnDead": [{"target": "b", "component": "NpcHealth", "operation": "Dead"}]}]},
      {"id": "b", "name": "B", "components": [{"type": "NpcHealth", "OnDead": [{"target": "a", "component": "NpcHealth", "operation": "Dead"}]}]}
    ]})");
    auto* a = world.Find("A")->GetComponent<NpcHealth>();
    auto* b = world.Find("B")->GetComponent<NpcHealth>();
    int fired = 0;
    a->OnDead.AddListener([&] { ++fired; });
    b->OnDead.AddListener([&] { ++fired; });
    // A's event calls B's Dead, whose event calls A's Dead again. The chain ends there only if A
    // already counts as dead when its event is raised; otherwise the two would call each other
    // without end.
    a->Dead();
    EXPECT_TRUE(a->IsDead);
    EXPECT_TRUE(b->IsDead);
    EXPECT_EQ(fired, 2);
}

// The figure of the content: 11 bones on a floor.
struct FigureRig {
    engine::testing::World world;
    GameObject* figure = nullptr;
    RagDollController* ragdoll = nullptr;

    FigureRig() {
        RegisterAllTypes();
        // The floor box is 1 high and centred at y -0.5, so its top is at y 0 and the bone heights
        // below can be read as heights above the floor.
        world.LoadJson(R"({"objects": [
          {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
          {"id": "fig", "name": "Guard", "prefab": "Figure", "transform": {"position": [0, 0, 3]}}
        ]})");
        figure = world.Find("Guard");
        ragdoll = figure->GetComponent<RagDollController>();
        world.Step(2);
    }
    std::vector<engine::Rigidbody*> Bones() { return figure->GetComponentsInChildren<engine::Rigidbody>(true); }
};

TEST(RagDollController, AnAnimatedFigureIsKinematicAndStillTakesShots) {
    FigureRig f;
    ASSERT_EQ(f.Bones().size(), 11u);
    for (auto* rb : f.Bones()) {
        EXPECT_TRUE(rb->isKinematic);
        EXPECT_FALSE(rb->useGravity);
    }
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({0, 1.2f, 0}, {0, 0, 1}), hit, 20)) << "the hit collider is on";
    // The hit belongs to the figure's root object, not to a bone, although the bones have bodies
    // of their own.
    EXPECT_EQ(&hit.collider->GetGameObject(), f.figure);
}

TEST(RagDollController, ARagdollFallsUnderGravityAndComesToRestOnTheFloor) {
    FigureRig f;
    const float hipsBefore = f.world.Find("Hips")->GetTransform().Position().y;
    f.ragdoll->RagDollStatus(true);
    // The animator has to be off while physics moves the bones, or both would set their poses.
    EXPECT_FALSE(f.figure->GetComponent<engine::Animator>()->Enabled());
    f.world.Advance(0.5);
    auto& physics = f.world.runtime().Get<engine::PhysicsWorld>();
    // Eleven bones linked as a tree need ten joints, one for each bone except the root.
    EXPECT_EQ(physics.JointCount(), 10u);
    for (auto* j : f.figure->GetComponentsInChildren<engine::Joint>()) EXPECT_TRUE(j->IsActing()) << j->GetGameObject().Name();
    // Six seconds in total leave time for the fall and for the bodies to settle before speeds are
    // checked.
    f.world.Advance(5.5);
    const float hipsAfter = f.world.Find("Hips")->GetTransform().Position().y;
    EXPECT_LT(hipsAfter, hipsBefore - 0.5f) << "fell";
    float lowest = 10;
    for (auto* rb : f.Bones()) {
        const Vector3 p = rb->GetTransform().Position();
        lowest = std::min(lowest, p.y);
        // These are bone positions, not collider surfaces; the 0.05 leaves room for slight
        // sinking.
        EXPECT_GT(p.y, -0.05f) << rb->GetGameObject().Name() << " stays above the floor";
        EXPECT_LT(glm::length(rb->velocity), 0.2f) << rb->GetGameObject().Name() << " at rest";
    }
    EXPECT_LT(lowest, 0.3f) << "lies on the floor";
    // The head stays near its neck: the joints hold the figure together.
    const float neck = glm::distance(f.world.Find("Head")->GetTransform().Position(), f.world.Find("Spine")->GetTransform().Position());
    EXPECT_NEAR(neck, 0.46f, 0.1f);
}

TEST(RagDollController, BackToAnimatedKeepsTheAnimatorOffAndDestroyedPartsAreForgotten) {
    FigureRig f;
    f.ragdoll->RagDollStatus(true);
    f.world.Step(3);
    // Switching back makes the bones kinematic again but does not turn the animator on; whoever
    // wants the figure animated has to enable it.
    f.ragdoll->RagDollStatus(false);
    for (auto* rb : f.Bones()) EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(f.figure->GetComponent<engine::Animator>()->Enabled());
    f.ragdoll->DestroyRagdoll();
    // The step comes before the checks so that the destruction has taken effect. The bones must be
    // gone from the hierarchy and also from the controller's own list, or the next RagDollStatus
    // would reach destroyed bodies.
    f.world.Step();
    EXPECT_TRUE(f.Bones().empty());
    EXPECT_TRUE(f.ragdoll->rigidbodies.empty());
    f.ragdoll->RagDollStatus(true);  // nothing left to switch
    f.world.Step(3);
    EXPECT_EQ(f.world.runtime().Get<engine::PhysicsWorld>().JointCount(), 0u);
}

}  // namespace
