// Puts the colliders of its object (and of children without a Rigidbody of their own) under the
// physics simulation: dynamic bodies are moved by gravity, forces and contacts, kinematic ones only
// by their transform or MovePosition.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

enum class ForceMode {
    Force,           // mass × distance / time², applied over the next step
    Acceleration,    // distance / time², whatever the mass
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, whatever the mass
};

class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    // Read by the world at the start of every fixed step; a change rebuilds the body.
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    // Written back after every step; a value set by game code replaces the body's velocity at the
    // start of the next step.
    Vector3 velocity{0, 0, 0};
    Vector3 angularVelocity{0, 0, 0};

    // Accumulated and applied at the next fixed step (ignored by kinematic bodies).
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Moves the body to `position` at the next fixed step; a kinematic body sweeps others out of
    // its way on the way there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    void OnEnable() override;
    void OnDisable() override;

    // Engine internals: what the world consumes at the start of a step.
    struct Pending {
        Vector3 force{0, 0, 0};
        Vector3 impulse{0, 0, 0};
        bool hasPosition = false;
        Vector3 position{0, 0, 0};
        bool hasRotation = false;
        Quaternion rotation{1, 0, 0, 0};
    };
    Pending& PendingInput() { return pending_; }

private:
    Pending pending_;
};

}  // namespace engine
