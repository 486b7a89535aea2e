// What a ray cast reports about one hit: where, the surface normal, how far and which collider.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
    // Weak, so a hit kept past the frame reads empty once its collider is destroyed.
    Ref<Collider> collider;
    Ref<Transform> transform;
    Ref<Rigidbody> rigidbody;
};

}  // namespace engine
