/*
 * Collects forces and move targets in one pending record, which the world reads at its next fixed
 * step, and tells the world when the body is enabled, disabled or destroyed.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

Rigidbody::~Rigidbody() {
    // Either the runtime or the world may be missing when a body is destroyed, so both are checked
    // first.
    if (auto* rt = Runtime::CurrentOrNull())
        if (auto* world = rt->Find<PhysicsWorld>()) world->ForgetRigidbody(*this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    // A NaN force would poison the body for good; drop it instead.
    if (!Finite(force)) return;
    // The same reading of a bad mass as the world's.
    float m = std::isfinite(mass) && mass > 1e-4f ? mass : 1e-4f;
    switch (mode) {
        case ForceMode::Force: pending_.force += force; break;
        // Multiplying by the mass lets both modes share one sum: mass 2 and acceleration 3 add a
        // force of 6.
        case ForceMode::Acceleration: pending_.force += force * m; break;
        case ForceMode::Impulse: pending_.impulse += force; break;
        case ForceMode::VelocityChange: pending_.impulse += force * m; break;
    }
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!Finite(position)) return;
    // Forces add up, but a second target before the step replaces the first.
    pending_.hasPosition = true;
    pending_.position = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    pending_.hasRotation = true;
    pending_.rotation = glm::normalize(rotation);
}

void Rigidbody::OnEnable() { Runtime::Current().Get<PhysicsWorld>().OnRigidbodyChanged(*this); }

void Rigidbody::OnDisable() {
    if (auto* world = Runtime::Current().Find<PhysicsWorld>()) world->OnRigidbodyChanged(*this);
}

}  // namespace engine
