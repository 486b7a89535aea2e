/*
 * Awake starts WaitAndLoad as a named sequence, which suspends for the delay and then asks the
 * current runtime to load the scene.
 */
#include "frontend/Splash_.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Application.h"

void Splash_::Awake() {
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
    wait_ = StartSequence(WaitAndLoad().Named("Splash_.Wait"));
}

engine::Sequence Splash_::WaitAndLoad() {
    co_await engine::Wait(delay);
    engine::Runtime::Current().Scenes().LoadScene(kMainMenu);
}
