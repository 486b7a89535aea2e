// The timed interstitial: after TimeToEnd seconds of active play it asks for an interstitial behind
// a short loading panel, then holds a cooldown during which the facade drops other interstitials.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"

namespace VexAds {

class VexTimer : public engine::Behaviour {
public:
    // The first timer created.
    static VexTimer* Instance() { return s_instance.Get().Get(); }

    bool DebugMode = false;
    float TimeToEnd = 30.0f;
    float CoolDownTime = 0.1f;
    float tempTime = 0.0f;
    bool Stop = false;
    bool IsAdPlaying = false;
    bool IsInCoolDown = false;
    engine::SequenceHandle CoolCoroutine;

    // A full-screen attempt holds the timer until a network's load sequence clears IsAdPlaying.
    // An attempt that leaves no ad on screen (no fill, a network that never reloads) would hold
    // it for the rest of the run, so a hold with nothing on screen ends after this much game time.
    static constexpr float kIdleHoldSeconds = 5.0f;
    // The cooldown waits at most this long (game time) for the ad it started to finish.
    static constexpr float kCoolDownAdWaitSeconds = 120.0f;

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;

    void ResetTimer();
    void StopTimer() { Stop = true; }
    void ResumeTimer() { Stop = false; }
    void Debug() { DebugMode = !DebugMode; }
    // Values of the remote configuration: a zero (or unusable) interval switches the timer off.
    void getTimeFromJson(float timee, float coolDownTime);
    void CheckForCoolDown();

    bool HasFocus() const { return focused_; }
    // The loading request the running cooldown was started for (0: none).
    std::uint64_t CoolDownRequest() const { return IsInCoolDown ? coolDownRequest_ : 0; }

private:
    engine::Sequence CoolDown();
    static bool NetworkAdOnScreen();

    bool focused_ = true;
    std::uint64_t coolDownRequest_ = 0;
    float idleHold_ = 0.0f;
    static engine::RunStatic<engine::Ref<VexTimer>> s_instance;
};

}  // namespace VexAds
