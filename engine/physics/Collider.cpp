/*
 * Ties a collider's presence in the physics world to its enabled state. Enabling attaches it to
 * the current runtime's world, and disabling detaches it with trigger exits delivered. The world
 * sets and clears world_, so null means there is nothing to undo.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Still attached means OnDisable did not run, so the exits are dropped silently.
    if (world_) world_->Detach(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        for (Rigidbody* rb : t->GetGameObject().GetComponents<Rigidbody>())
            if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    if (world_) return world_->BoundsOf(*this);
    return Bounds{GetTransform().Position(), {0, 0, 0}};
}

void Collider::OnEnable() { Runtime::Current().Get<PhysicsWorld>().Attach(*this); }

void Collider::OnDisable() {
    if (world_) world_->Detach(*this, true);
}

}  // namespace engine
