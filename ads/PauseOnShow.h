// Freezes audio and (nearly) stops game time while its object is active, for example under a
// full-screen in-house ad.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

class PauseOnShow : public engine::Behaviour {
public:
    // Near zero rather than zero, so that whatever runs on game time under the ad still moves.
    static constexpr float kPausedScale = 0.0001f;

    float currentTimeScale = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void PauseApp(bool state);

    // Objects holding the pause right now (all of them, across the run).
    static int Holders() { return s_holders; }

private:
    void Release();

    bool holding_ = false;
    // Overlapping objects share one pause: the first saves the time scale, the last restores it,
    // so a second object never saves the paused scale as the one to come back to.
    static engine::RunStatic<int> s_holders;
    static engine::RunStatic<float> s_savedScale;
};
