/*
 * Counts the components holding a pause and keeps audio paused and time nearly stopped until the
 * last one lets go. Enabling takes a hold; disabling, destroying or PauseApp(false) gives it back.
 */
#include "ads/PauseOnShow.h"

#include "engine/audio/AudioListener.h"
#include "engine/time/Time.h"

engine::RunStatic<int> PauseOnShow::s_holders(0);
engine::RunStatic<float> PauseOnShow::s_savedScale(1.0f);

void PauseOnShow::OnEnable() { PauseApp(true); }

void PauseOnShow::OnDisable() { Release(); }

void PauseOnShow::OnDestroy() { Release(); }

void PauseOnShow::PauseApp(bool state) {
    if (state) {
        engine::AudioListener::SetPause(true);
        // Repeated calls count once, so a component adds at most one holder.
        if (holding_) return;
        holding_ = true;
        if (s_holders.Get()++ == 0) s_savedScale = engine::Time::timeScale();
        // Every holder copies the shared scale, because whichever releases last restores from its
        // own copy.
        currentTimeScale = s_savedScale.Get();
        engine::Time::SetTimeScale(kPausedScale);
    } else {
        Release();
    }
}

void PauseOnShow::Release() {
    if (!holding_) return;
    holding_ = false;
    int& holders = s_holders.Get();
    holders = holders > 0 ? holders - 1 : 0;
    if (holders > 0) return;
    engine::AudioListener::SetPause(false);
    engine::Time::SetTimeScale(currentTimeScale);
}
