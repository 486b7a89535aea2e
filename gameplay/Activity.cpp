#include "gameplay/Activity.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "gameplay/SceneHandler.h"
#include "gameplay/UIManager.h"

void Activity::Awake() { GetGameObject().SetActive(false); }

void Activity::Start() {
    started_ = true;
    begin_ = StartSequence(Begin().Named("Activity.Begin"));
}

void Activity::OnEnable() {
    // Hiding the mission stops its start sequence. A showing after its first frame begins it
    // again only if that cut the half second short; once the start event has fired, later
    // showings (a start event that calls SetActivity, say) leave the player where play put it.
    if (!started_ || begun_ || begin_.IsRunning()) return;
    begin_ = StartSequence(Begin().Named("Activity.Begin"));
}

engine::Sequence Activity::Begin() {
    co_await engine::Wait(kStartDelay);
    // Marked before the event runs, so that an event which shows the mission again does not
    // begin it a second time.
    begun_ = true;
    OnInitEvent.Invoke();
    if (auto* handler = SceneHandler::Instance()) handler->SetPlayerPosAndRot(playerPos.Get());
}

void Activity::ActivityCompleted(float t) {
    // Once the level's result is decided (a failure or a skip came first), a late completion is
    // ignored whole: the HUD refuses it, and the reactions level data binds to the mission's own
    // event must not run for a level that did not end in success.
    auto* ui = UIManager::Instance();
    if (ui && ui->LevelResult() != UIManager::Result::None) {
        engine::Debug::LogWarning("ActivityCompleted ignored: the level's result is already decided");
        return;
    }
    activityCompleted.Invoke();
    if (ui) ui->CompleteWithWait(t);
}

void Activity::ActivityFailed() {
    if (auto* ui = UIManager::Instance()) ui->ActivityFailed();
}
