#include "gameplay/GameManager.h"

#include "engine/render/Camera.h"
#include "engine/time/Time.h"

engine::RunStatic<engine::Ref<GameManager>> GameManager::s_instance;

void GameManager::Awake() { s_instance = engine::Ref<GameManager>(this); }

void GameManager::TimeScale(float t) { engine::Time::SetTimeScale(t); }

void GameManager::SetRenderer(int i) {
    if (auto* cam = Brain.Get()) cam->rendererIndex = i;
    // A second call while the effect runs restarts its three seconds.
    if (eyeVision_.IsRunning()) StopSequence(eyeVision_);
    eyeVision_ = StartSequence(EndEyeVision().Named("GameManager.EyeVision"));
}

engine::Sequence GameManager::EndEyeVision() {
    co_await engine::Wait(kEyeVisionSeconds);
    if (auto* cam = Brain.Get()) cam->rendererIndex = 0;
}
