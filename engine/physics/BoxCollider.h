// A box-shaped collider: `center` and `size` in the object's local space, scaled by its transform.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    ColliderShape Shape() const override;
};

}  // namespace engine
