/*
 * Switches a character's bodies and colliders between two opposite states and can remove them for
 * good. Collect fills the three part lists, RagDollStatus works through the lists as they stand,
 * and DestroyRagdoll refills them before destroying. Start has to choose the hit collider before
 * collecting, because that collider is kept out of the bone list.
 */
#include "gameplay/RagDollController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

// Rebuilds the lists from scratch, so repeated calls leave no duplicates. Passing true includes
// parts on inactive children. The hit collider is skipped because RagDollStatus sets it opposite
// to the bones.
void RagDollController::Collect() {
    rigidbodies.clear();
    colliders.clear();
    joints.clear();
    for (auto* rb : GetGameObject().GetComponentsInChildren<engine::Rigidbody>(true)) rigidbodies.emplace_back(rb);
    for (auto* c : GetGameObject().GetComponentsInChildren<engine::Collider>(true))
        if (c != hitCollider.Get()) colliders.emplace_back(c);
    for (auto* j : GetGameObject().GetComponentsInChildren<engine::Joint>(true)) joints.emplace_back(j);
}

void RagDollController::Start() {
    if (!hitCollider) {
        for (auto* c : GetGameObject().GetComponents<engine::Collider>())
            if (!c->isTrigger) {
                hitCollider = engine::Ref<engine::Collider>(c);
                break;
            }
    }
    Collect();
    Anim = engine::Ref<engine::Animator>(GetGameObject().GetComponentInChildren<engine::Animator>(true));
    RagDollStatus(false);
}

void RagDollController::RagDollStatus(bool status) {
    ragdoll_ = status;
    for (auto& r : rigidbodies) {
        if (auto* rb = r.Get()) {
            rb->isKinematic = !status;
            rb->useGravity = status;
        }
    }
    // Bone colliders follow the ragdoll; without a separate hit collider they stay on while
    // animated so that the character can still be hit.
    const bool boneColliders = status || !hitCollider;
    for (auto& c : colliders)
        if (auto* col = c.Get()) col->SetEnabled(boneColliders);
    // Opposite to the bones: left on, the capsule around the figure would collide with the bone
    // colliders inside it.
    if (auto* hit = hitCollider.Get()) hit->SetEnabled(!status);
    if (status)
        if (auto* a = Anim.Get()) a->SetEnabled(false);
}

void RagDollController::DestroyRagdoll() {
    Collect();
    // Collect leaves this one out, so it is added by hand to be destroyed with the rest.
    if (auto* hit = hitCollider.Get()) colliders.emplace_back(hit);
    // Joints go first, while the bodies they connect still exist.
    for (auto& j : joints)
        if (auto* joint = j.Get()) engine::Object::DestroyImmediate(joint);
    for (auto& r : rigidbodies)
        if (auto* rb = r.Get()) engine::Object::DestroyImmediate(rb);
    for (auto& c : colliders)
        if (auto* col = c.Get()) engine::Object::DestroyImmediate(col);
    // The parts are gone for good: a later switch finds nothing to change.
    rigidbodies.clear();
    colliders.clear();
    joints.clear();
    hitCollider.Reset();
}
