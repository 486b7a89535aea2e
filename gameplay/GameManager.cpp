/*
 * Publishes the scene's instance, sets the global time scale and runs a timed renderer switch on
 * the camera. SetRenderer starts one EndEyeVision sequence per call and keeps its handle;
 * EyeVisionRunning reads those handles to tell whether a return to renderer 0 is still pending.
 */
#include "gameplay/GameManager.h"

#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "gameplay/UIManager.h"

engine::RunStatic<engine::Ref<GameManager>> GameManager::s_instance;

void GameManager::Awake() { s_instance = engine::Ref<GameManager>(this); }

void GameManager::TimeScale(float t) { engine::Time::SetTimeScale(t); }

void GameManager::SetRenderer(int i) {
    if (auto* cam = Brain.Get()) cam->rendererIndex = i;
    SetEyeVisionButton(false);
    // Each call ends its own effect: a second call while one runs does not restart the first's
    // three seconds.
    std::erase_if(eyeVision_, [](const engine::SequenceHandle& h) { return !h.IsRunning(); });
    eyeVision_.push_back(StartSequence(EndEyeVision().Named("GameManager.EyeVision")));
}

bool GameManager::EyeVisionRunning() const {
    for (const auto& h : eyeVision_)
        if (h.IsRunning()) return true;
    return false;
}

engine::Sequence GameManager::EndEyeVision() {
    co_await engine::Wait(kEyeVisionSeconds);
    // Brain is read again after the wait because the camera may have changed or gone in the
    // meantime. With calls at 0 s and 2 s, the view is reset at 3 s and again at 5 s.
    if (auto* cam = Brain.Get()) cam->rendererIndex = 0;
    SetEyeVisionButton(true);
}

void GameManager::SetEyeVisionButton(bool interactable) {
    if (auto* ui = UIManager::Instance(); ui && ui->EyeVision) ui->EyeVision->interactable = interactable;
}

