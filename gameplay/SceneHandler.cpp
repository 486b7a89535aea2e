/*
 * Gives scene events one object to call, and forwards the calls to whichever manager is live at
 * that moment. Nothing is cached: every operation looks its target up again and does nothing when
 * it is absent, so events may fire before a manager exists. The two teleports do real work
 * themselves, since a first-person controller holds the view as angles that must be changed along
 * with the transform.
 */
#include "gameplay/SceneHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/AdCalls.h"
#include "frontend/MusicManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/Player_Detection.h"
#include "gameplay/Toturial.h"
#include "gameplay/SwitchPlayers.h"
#include "gameplay/UIManager.h"
#include "player/Controller.h"

engine::RunStatic<engine::Ref<SceneHandler>> SceneHandler::s_instance;

// The newest copy takes over the instance, unlike Player_Detection, where the first live one
// stays.
void SceneHandler::Awake() { s_instance = engine::Ref<SceneHandler>(this); }

namespace {
// Euler x read back lies in [0, 360); a pitch looks up or down, so map it to (-180, 180].
float SignedAngle(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }
}  // namespace

// Works in world space for position and yaw, whereas SetCurrentPlayerPos copies local values. The
// pitch is taken from the local angles and made signed, so a marker reading 350 gives -10. Without
// a controller the marker's rotation is copied whole.
void SceneHandler::SetPlayerPosAndRot(engine::Transform* t) {
    GameManager* gm = GameManager::Instance();
    engine::Transform* player = gm ? gm->player.Get() : nullptr;
    if (!t || !player) return;
    Controller* controller = player->GetComponent<Controller>();
    // Control stays locked until position and angles are both in place, so player input cannot mix
    // with a half-finished move.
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
    // The player is inactive while it is moved and is switched on even if it was off before the
    // call.
    go.SetActive(false);
    player->SetLocalPosition(t->LocalPosition());
    player->SetLocalRotation(t->LocalRotation());
    go.SetActive(true);
    // The first-person controller puts its own view angles on the body and the camera pivot every
    // frame, so the copied rotation becomes those angles, as in a teleport: the yaw stays on the
    // body, the pitch moves to the pivot (left on the body as well, it would tilt the view twice).
    if (Controller* controller = player->GetComponent<Controller>()) {
        engine::Vector3 e = player->LocalEulerAngles();
        controller->m_HorizontalAngle = Controller::WrapYaw(e.y, controller->m_HorizontalAngle);
        // The signed angle is needed before clamping: 350 becomes -10 and is kept, while clamping
        // 350 directly would give 89 and turn the view to the other extreme.
        controller->m_VerticalAngle = std::clamp(SignedAngle(e.x), -89.0f, 89.0f);
        e.x = 0;
        // Written back with only the pitch removed, before the controller applies its angles.
        player->SetLocalEulerAngles(e);
        controller->ApplyViewAngles();
    }
}

void SceneHandler::SwitchThePlayer(int val) {
    if (auto* s = SwitchPlayers::Instance()) s->SwitchPlayer(val);
}

void SceneHandler::RewardedAd() { AdCalls::Rewarded_Ad(); }

namespace {
void ShowHud(engine::GameObject* target, bool status) {
    if (target) target->SetActive(status);
}
}  // namespace

void SceneHandler::HintBtnStatus(bool status) {
    // The UI manager holds the button as a component, so its owning object is switched; infoPanel
    // and tools_Hand are passed on directly as objects.
    if (auto* ui = UIManager::Instance(); ui && ui->hintBtn) ShowHud(&ui->hintBtn->GetGameObject(), status);
}

void SceneHandler::TaskPanelStatus(bool status) {
    if (auto* ui = UIManager::Instance(); ui && ui->taskPanel) ShowHud(&ui->taskPanel->GetGameObject(), status);
}

void SceneHandler::Info_Panel_Status(bool status) {
    if (auto* ui = UIManager::Instance()) ShowHud(ui->infoPanel.Get(), status);
}

void SceneHandler::Tools_Hand(bool status) {
    if (auto* ui = UIManager::Instance()) ShowHud(ui->tools_Hand.Get(), status);
}

void SceneHandler::Detection_Status_off() {
    if (auto* d = Player_Detection::Instance()) d->Detection_Status_Off();
}

void SceneHandler::ActivateAutoDeactivatePickUpScript() {
    // Invokes the handlers directly without checking whether the button is visible, so they run
    // even while it is hidden.
    if (auto* ui = UIManager::Instance(); ui && ui->CatchActionBtn) ui->CatchActionBtn->onClick.Invoke();
}

void SceneHandler::Extra_Task_Detail(std::string text) {
    if (auto* ui = UIManager::Instance(); ui && ui->extraDescriptionText) ui->extraDescriptionText->SetText(text);
}

void SceneHandler::VolumeControl(float val) {
    if (auto* music = MusicManager::instance()) music->MusicVolume(val);
}

void SceneHandler::CallTheToolToturial() {
    auto* gm = GameManager::Instance();
    if (auto* t = gm ? gm->toolTutorial.Get() : nullptr) t->ShowToturial(5.0f);
}
