// Turns a character's bones from animated into physical (a ragdoll) and back, and can strip the
// physics parts. While animated the bones are kinematic with their colliders off, and one hit
// collider (a capsule around the figure) stays on so that shots still find the character.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Collider;
class Joint;
class Rigidbody;
}  // namespace engine

class RagDollController : public engine::Behaviour {
public:
    int WaterLayer = 0;
    engine::Ref<engine::Animator> Anim;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    std::vector<engine::Ref<engine::Collider>> colliders;
    std::vector<engine::Ref<engine::Joint>> joints;
    // On while animated, off as a ragdoll. Unset: the solid collider on this object, if any;
    // without one the bone colliders stay on while animated.
    engine::Ref<engine::Collider> hitCollider;

    void Start() override;
    void RagDollStatus(bool status);
    // Both bound from level data.
    void EnableRagdoll() { RagDollStatus(true); }
    void DisableRagdoll() { RagDollStatus(false); }
    void DestroyRagdoll();
    bool IsRagdoll() const { return ragdoll_; }

private:
    void Collect();
    bool ragdoll_ = false;
};
