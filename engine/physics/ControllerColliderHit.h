// What a CharacterController reports to the behaviours of its object when a Move touches a collider.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class CharacterController;
class Collider;

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    Vector3 moveDirection{0, 0, 0};
    float moveLength = 0;
};

}  // namespace engine
