// A half-line for physics queries: an origin and a unit direction.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    // The direction is normalised; a zero direction stays zero and such a ray hits nothing.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Normalised(d)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static Vector3 Normalised(const Vector3& d) {
        float len = glm::length(d);
        return len > 0.0f ? d / len : Vector3{0, 0, 0};
    }
};

}  // namespace engine
