#include "gameplay/Activity.h"

#include "engine/core/GameObject.h"
#include "gameplay/SceneHandler.h"

void Activity::Awake() { GetGameObject().SetActive(false); }

void Activity::OnEnable() {
    // Every showing begins the mission anew, also when it is shown again before it began.
    if (begin_.IsRunning()) StopSequence(begin_);
    begin_ = StartSequence(Begin().Named("Activity.Begin"));
}

engine::Sequence Activity::Begin() {
    co_await engine::Wait(kStartDelay);
    OnInitEvent.Invoke();
    if (auto* handler = SceneHandler::Instance()) handler->SetPlayerPosAndRot(playerPos.Get());
}
