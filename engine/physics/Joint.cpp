/*
 * Enrols a joint in the current runtime's physics world while it is enabled and withdraws it on
 * disable or destruction; JointSet writes the flag that IsActing returns.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Joint::~Joint() {
    // Destruction can come when no runtime is left, so this lookup accepts null.
    if (auto* rt = Runtime::CurrentOrNull())
        if (auto* world = rt->Find<PhysicsWorld>()) world->RemoveJoint(*this);
}

void Joint::OnEnable() { Runtime::Current().Get<PhysicsWorld>().AddJoint(*this); }

void Joint::OnDisable() {
    if (auto* world = Runtime::Current().Find<PhysicsWorld>()) world->RemoveJoint(*this);
}

bool Joint::IsActing() const { return acting_; }

}  // namespace engine
