#include "gameplay/SceneHandler.h"

#include "engine/core/GameObject.h"
#include "gameplay/GameManager.h"
#include "gameplay/SwitchPlayers.h"
#include "player/Controller.h"

engine::RunStatic<engine::Ref<SceneHandler>> SceneHandler::s_instance;

void SceneHandler::Awake() { s_instance = engine::Ref<SceneHandler>(this); }

namespace {
// Euler x read back lies in [0, 360); a pitch looks up or down, so map it to (-180, 180].
float SignedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
}  // namespace

void SceneHandler::SetPlayerPosAndRot(engine::Transform* t) {
    GameManager* gm = GameManager::Instance();
    engine::Transform* player = gm ? gm->player.Get() : nullptr;
    if (!t || !player) return;
    Controller* controller = player->GetComponent<Controller>();
    if (controller) controller->LockControl = true;
    player->SetPosition(t->Position());
    if (controller) {
        controller->m_HorizontalAngle = t->EulerAngles().y;
        controller->m_VerticalAngle = SignedAngle(t->LocalEulerAngles().x);
        controller->ApplyViewAngles();
        controller->LockControl = false;
    } else {
        player->SetRotation(t->Rotation());
    }
}

void SceneHandler::SetCurrentPlayerPos(engine::Transform* t) {
    GameManager* gm = GameManager::Instance();
    engine::Transform* player = gm ? gm->player.Get() : nullptr;
    if (!t || !player) return;
    engine::GameObject& go = player->GetGameObject();
    go.SetActive(false);
    player->SetLocalPosition(t->LocalPosition());
    player->SetLocalRotation(t->LocalRotation());
    go.SetActive(true);
}

void SceneHandler::SwitchThePlayer(int val) {
    if (auto* s = SwitchPlayers::Instance()) s->SwitchPlayer(val);
}
