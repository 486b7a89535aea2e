/*
 * Checks that the physics components are registered with their field names and that scene JSON can
 * build them into colliders that queries hit. RegisterPhysicsTypes() comes before any lookup or
 * load, and since it fills a global registry from several tests, repeated calls must be harmless.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

TEST(PhysicsTypes, RegistersEveryTypeWithItsFields) {
    RegisterPhysicsTypes();
    auto& r = ComponentRegistry::Global();
    const std::pair<const char*, std::vector<const char*>> table[] = {
        {"BoxCollider", {"center", "size", "isTrigger"}},
        {"SphereCollider", {"center", "radius", "isTrigger"}},
        {"CapsuleCollider", {"center", "radius", "height", "direction", "isTrigger"}},
        {"CharacterController", {"radius", "height", "center", "stepOffset", "slopeLimit", "skinWidth"}},
        {"Rigidbody", {"mass", "isKinematic", "useGravity"}},
    };
    for (auto& [type, fields] : table) {
        // Asserted before use, because an unknown name gives null and the checks below dereference
        // it.
        const TypeInfo* info = r.FindByName(type);
        ASSERT_NE(info, nullptr) << type;
        EXPECT_TRUE(info->create) << type;
        for (const char* f : fields) EXPECT_NE(r.FindField(*info, f), nullptr) << type << "." << f;
    }
    const TypeInfo* collider = r.FindByName("Collider");
    ASSERT_NE(collider, nullptr);
    // The base type can be looked up, but it has no create function, so scene data cannot
    // instantiate it.
    EXPECT_FALSE(collider->create) << "abstract";
}

TEST(PhysicsTypes, SceneDataBuildsWorkingColliders) {
    RegisterPhysicsTypes();
    World world;
    world.LoadJson(R"({"objects": [
        {"id": "crate", "layer": 4, "transform": {"position": [0, 0, 6]},
         "components": [{"type": "BoxCollider", "size": [2, 2, 2], "center": [0, 0, 1]},
                        {"type": "Rigidbody", "isKinematic": true, "mass": 3}]}
    ]})");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100, 1 << 4));
    // The object is at z = 6 and its center adds 1, so the box's middle is at 7 and its front face
    // at 7 - 1 = 6. A lost center or size would change this distance.
    EXPECT_NEAR(hit.distance, 6.0f, 1e-2);
    ASSERT_TRUE(hit.rigidbody);
    EXPECT_TRUE(hit.rigidbody->isKinematic);
    EXPECT_FLOAT_EQ(hit.rigidbody->mass, 3);
}

TEST(PhysicsTypes, UnknownFieldRefusesTheScene) {
    RegisterPhysicsTypes();
    World world;
    // The misspelled field is deliberate: a typo in scene data must fail loudly instead of leaving
    // the box at its default size.
    EXPECT_ANY_THROW(world.LoadJson(R"({"objects": [
        {"id": "a", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]}]})"));
}

}  // namespace
}  // namespace engine::testing
