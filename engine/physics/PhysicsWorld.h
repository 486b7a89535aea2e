// One physics world per runtime (get it with Runtime::Get<PhysicsWorld>()): keeps the enabled
// colliders in a Bullet world, steps it after each FixedUpdate, writes dynamic bodies back to their
// transforms, delivers trigger enter/stay/exit and answers queries.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Joint;
class Rigidbody;

class PhysicsWorld : public Service {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Syncs moved transforms, steps the simulation by `fixedDelta`, writes dynamic bodies back and
    // delivers the trigger callbacks of this step.
    void OnFixedStep(float fixedDelta) override;

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction q);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q);
    void SyncTransforms();

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    bool LayersCollide(int layer1, int layer2) const;
    Vector3 Gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    // Off by default: only moved colliders get new bounds. On, Bullet re-bounds every collider every
    // step (kept for comparison in the benchmarks).
    void SetForceUpdateAllAabbs(bool on);
    // Colliders currently in the world.
    std::size_t ColliderCount() const;

    // Joints known to the world (enabled ones), acting or waiting for their bodies.
    std::size_t JointCount() const;

    // Engine internals called by colliders, rigid bodies, joints and the layer hook.
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void Attach(Collider& collider);
    // Takes the collider out; with `deliverExits` its current trigger overlaps end now.
    void Detach(Collider& collider, bool deliverExits);
    void OnRigidbodyChanged(Rigidbody& body);
    void ForgetRigidbody(Rigidbody& body);
    void OnLayerChanged(GameObject& obj);
    Bounds BoundsOf(const Collider& collider) const;

    // Engine internals for CharacterController: sweeps and overlap recovery of its capsule.
    struct SweepHit {
        Collider* collider = nullptr;
        Vector3 point{0, 0, 0};
        Vector3 normal{0, 0, 0};  // towards the swept capsule
        float fraction = 1;       // of the motion, where the capsule first touches
    };
    bool SweepController(const CharacterController& controller, const Vector3& from, const Vector3& motion,
                         SweepHit& hit);
    // Casts a ray from `from` along `ray` among what blocks the controller; the surface normal of
    // the first hit.
    bool ProbeController(const CharacterController& controller, const Vector3& from, const Vector3& ray, Vector3& normal);
    // Where the controller's capsule, centred at `center`, is pushed to get out of everything solid.
    Vector3 RecoverController(const CharacterController& controller, const Vector3& center);
    // Puts the controller's capsule at its transform (after a Move).
    void SyncController(CharacterController& controller);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::array<std::uint32_t, 32> collides_{};
    Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace engine
