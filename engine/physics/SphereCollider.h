// A sphere-shaped collider; the radius is scaled by the largest axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

    ColliderShape Shape() const override;
};

}  // namespace engine
