/*
 * Steers one body per frame: the horizontal axis turns it, then a downward ray chooses between
 * full ground movement and weaker air movement with a constant fall. Until Start has found a
 * CharacterController, the object turns but does not move.
 */
#include "player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "gameplay/GameManager.h"

using engine::Input;

void PlayerController::OnEnable() {
    // Takes over the position of the manager's current player, unless that player is this object.
    if (auto* gm = GameManager::Instance())
        if (auto* p = gm->player.Get(); p && p != &GetTransform()) GetTransform().SetPosition(p->Position());
}

void PlayerController::Start() { body_ = engine::Ref<engine::CharacterController>(GetComponent<engine::CharacterController>()); }

void PlayerController::Update() {
    const float dt = engine::Time::deltaTime();
    const float h = Input::GetAxis("Horizontal");
    const float v = Input::GetAxis("Vertical");
    GetTransform().RotateAround(GetTransform().Up(), h * rotationSpeed * dt);
    engine::CharacterController* body = body_.Get();
    if (!body) return;
    engine::Ray down{GetTransform().Position(), {0, -1, 0}};
    if (engine::Physics::Raycast(down, raycastDistance)) {
        body->Move(GetTransform().Forward() * v * moveSpeed * dt);
    } else {
        // In the air the horizontal axis also moves the body sideways. Full forward input at the
        // defaults gives 0.5 * 5 = 2.5 units per second.
        body->Move((GetTransform().Forward() * v + GetTransform().Right() * h) * airControlMultiplier * moveSpeed * dt);
        body->Move(engine::Vector3{0, -1, 0} * gravity * dt);
    }
}
