// A simpler body for a second playable character: tank-style turning, a downward ray as ground
// test, a constant fall speed and reduced control in the air.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class CharacterController;
}

class PlayerController : public engine::Behaviour {
public:
    float moveSpeed = 5;
    float rotationSpeed = 180;
    float raycastDistance = 1.1f;
    float airControlMultiplier = 0.5f;
    float gravity = 9.8f;

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::CharacterController> body_;
};
