/*
 * Hands the scene to a cutscene in OnEnable and takes it back in OnDisable, which reverses the
 * same switches: HUD controls, cameras, duration panel, brain and player. The IsTimelinePlaying
 * flag set here is what lets TimelineManager refresh the running time. The two events fire last,
 * so their handlers find the switch complete.
 */
#include "gameplay/TimelineEvent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "gameplay/GameManager.h"
#include "gameplay/SceneHandler.h"
#include "gameplay/TimelineManager.h"
#include "gameplay/UIManager.h"

namespace {

void SetActive(engine::Ref<engine::GameObject>& ref, bool on) {
    if (auto* go = ref.Get()) go->SetActive(on);
}

void SetPlayerActive(bool on) {
    auto* gm = GameManager::Instance();
    if (!gm) return;
    if (auto* p = gm->player.Get()) p->GetGameObject().SetActive(on);
}

}  // namespace

void TimelineEvent::OnEnable() {
    if (auto* ui = UIManager::Instance()) ui->FadeControls(0);
    SetActive(cameras, true);
    SetActive(MainCam, true);
    if (auto* m = TimelineManager::Instance()) {
        SetActive(m->timelineDurationPanel, true);
        m->IsTimelinePlaying = true;
    }
    if (auto* sh = SceneHandler::Instance()) SetActive(sh->brain, true);
    SetPlayerActive(false);
    EnabledEvent.Invoke();
}

void TimelineEvent::OnDisable() {
    auto* m = TimelineManager::Instance();
    if (m) {
        // Hidden here but not shown in OnEnable, because TimelineController::PlayTimeline decides
        // on the prompt by its showSkipBtn.
        if (auto* prompt = m->skipFor_TimelinePrompt.Get()) prompt->GetGameObject().SetActive(false);
    }
    if (auto* ui = UIManager::Instance()) ui->FadeControls(1);
    SetActive(cameras, false);
    SetActive(MainCam, false);
    if (m) {
        SetActive(m->timelineDurationPanel, false);
        m->IsTimelinePlaying = false;
    }
    if (auto* sh = SceneHandler::Instance()) SetActive(sh->brain, false);
    SetPlayerActive(true);
    DisabledEvent.Invoke();
}
