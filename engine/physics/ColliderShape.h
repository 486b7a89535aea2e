// The geometry a collider asks the physics world for, in the collider's local space (before the
// transform's scale); the world compares it each step to notice edited fields.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule, end to end
    int direction = 1;      // capsule axis: 0 X, 1 Y, 2 Z

    bool operator==(const ColliderShape&) const = default;

    // The shape in world units for a transform of scale `scale`: sizes made positive and finite
    // (a NaN or infinite value reads as the default), never thinner than kMinExtent, a capsule's
    // radius from the larger of its two cross axes and its height at least twice its radius.
    ColliderShape Scaled(const Vector3& scale) const;
    // Length of a capsule's straight middle part.
    float CylinderLength() const { return height > 2 * radius ? height - 2 * radius : 0.0f; }

    static constexpr float kMinExtent = 1e-4f;
};

}  // namespace engine
