/*
 * Describes the physics components to the global ComponentRegistry, pairing a type name with named
 * pointers to its public fields. Base types are registered ahead of the types that name them
 * through Base, and the derived entries list the inherited fields they expose again beside their
 * own. A new field on one of these components has to be added here as well to be known to the
 * registry under a name.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterPhysicsTypes() {
    auto& r = ComponentRegistry::Global();
    // Collider is abstract, yet it has an entry of its own for the shapes below to name as their
    // base.
    r.Register<Collider>("Collider").Field("isTrigger", &Collider::isTrigger);
    r.Register<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size)
        .Field("isTrigger", &Collider::isTrigger);
    r.Register<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius)
        .Field("isTrigger", &Collider::isTrigger);
    r.Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction)
        .Field("isTrigger", &Collider::isTrigger);
    // isTrigger is left out here: the physics world ignores it on a controller and never builds
    // one as a trigger.
    r.Register<CharacterController>("CharacterController")
        .Base<Collider>()
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("center", &CharacterController::center)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth);
    // These are the three settings the world compares with the built body, rebuilding it when one
    // differs. The velocities are not listed; the simulation overwrites them after each step on a
    // dynamic body.
    r.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("useGravity", &Rigidbody::useGravity);
    // The acting flag is not listed, since JointSet sets it from whether a constraint exists.
    r.Register<Joint>("Joint")
        .Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("axis", &Joint::axis);
    r.Register<CharacterJoint>("CharacterJoint")
        .Base<Joint>()
        .Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("axis", &Joint::axis)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit)
        .Field("twistLimit", &CharacterJoint::twistLimit);
    // The limits are in degrees and may be given in either order, because JointSet sorts them when
    // it builds the hinge.
    r.Register<HingeJoint>("HingeJoint")
        .Base<Joint>()
        .Field("connectedBody", &Joint::connectedBody)
        .Field("anchor", &Joint::anchor)
        .Field("axis", &Joint::axis)
        .Field("lowLimit", &HingeJoint::lowLimit)
        .Field("highLimit", &HingeJoint::highLimit);
}

}  // namespace engine
