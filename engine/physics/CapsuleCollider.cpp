/*
 * Hands the capsule's fields over unscaled; only the axis is checked here, while sizes are
 * sanitised later by ColliderShape::Scaled.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = (direction >= 0 && direction <= 2) ? direction : 1;
    return s;
}

}  // namespace engine
