// A capsule-shaped collider along one local axis (`direction` 0 X, 1 Y, 2 Z; any other value is
// read as Y). `height` is end to end, hemispheres included; it never gets shorter than 2 × radius.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape Shape() const override;
};

}  // namespace engine
