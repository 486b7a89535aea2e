// Holds two rigid bodies together at an anchor: this object's Rigidbody and `connectedBody`.
// A CharacterJoint lets the bodies swing within a cone and twist about its axis (a shoulder,
// a hip, the neck); a HingeJoint turns about one axis between two limits (an elbow, a knee).
// The joint acts while at least one of the bodies is dynamic; it is rebuilt by the world whenever
// a body is (a switch between kinematic and dynamic keeps the bodies where they are).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Rigidbody;

class Joint : public Behaviour {
public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    // In this object's local space: where the bodies meet, and the main axis (the twist axis of a
    // character joint, the turning axis of a hinge).
    Vector3 anchor{0, 0, 0};
    Vector3 axis{1, 0, 0};

    void OnEnable() override;
    void OnDisable() override;

    // Whether the physics world holds a constraint for it now (both bodies built, one dynamic).
    bool IsActing() const;

    // Engine internals.
    bool acting_ = false;
};

class CharacterJoint : public Joint {
public:
    // Degrees: the cone's half-angles about the two axes across `axis`, and the twist either way.
    float swing1Limit = 40;
    float swing2Limit = 40;
    float twistLimit = 20;
};

class HingeJoint : public Joint {
public:
    // Degrees about `axis`, from the pose at the joint's creation.
    float lowLimit = -90;
    float highLimit = 0;
};

}  // namespace engine
