// Base of every physics shape on a game object. Enabled and active, it is part of its runtime's
// physics world (queries, contacts, triggers); disabled, deactivated or destroyed, it is not.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct PhysicsEntry;
}

class Collider : public Behaviour {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter/Stay/Exit) and never blocks anything.
    bool isTrigger = false;

    // The enabled Rigidbody on this object or the nearest ancestor that has one; null for static
    // colliders.
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box; empty (at the object's position) while not in the world.
    Bounds bounds() const;

    // Local geometry; the world rebuilds the body when it differs from the last one it built.
    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Engine internals: the world's record of this collider (null while not in a world).
    detail::PhysicsEntry* Entry() const { return entry_; }

protected:
    // The world this collider is in, or null.
    PhysicsWorld* World() const { return world_; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    detail::PhysicsEntry* entry_ = nullptr;
};

}  // namespace engine
