#include "ads/VexTimer.h"

#include <cmath>

#include "ads/Adds.h"
#include "ads/AdsManager.h"
#include "ads/AddsCalling.h"
#include "ads/FullScreenAds.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "ads/networks/LevelPlayAdsManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace VexAds {

engine::RunStatic<engine::Ref<VexTimer>> VexTimer::s_instance;

void VexTimer::Awake() {
    if (!Instance()) s_instance = engine::Ref<VexTimer>(this);
    tempTime = TimeToEnd;
}

void VexTimer::OnApplicationFocus(bool focus) { focused_ = focus; }

// An adapter's own word that its full-screen ad is up (also for shows made past the facade); the
// adapters give it up after the same cap.
bool VexTimer::NetworkAdOnScreen() {
    auto* max = AppLovinAdsManager::Instance();
    auto* levelPlay = LevelPlayAdsManager::Instance();
    return (max && max->IsFullScreenAdShowing()) || (levelPlay && levelPlay->IsFullScreenAdShowing());
}

void VexTimer::Update() {
    // A hold with no full-screen ad on screen (no fill, a display that never began, a network whose
    // reload never runs, a close that never came within the cap) is let go after a while;
    // otherwise nothing would ever clear it.
    const bool onScreen = FullScreenAds::OnScreen() || NetworkAdOnScreen();
    if (IsAdPlaying && !onScreen) {
        idleHold_ += engine::Time::deltaTime();
        if (idleHold_ >= kIdleHoldSeconds) {
            IsAdPlaying = false;
            engine::Debug::Log("VexTimer: no ad on screen, hold released");
        }
    } else {
        idleHold_ = 0.0f;
    }

    if (Stop) return;
    if (auto* adds = Adds::Instance(); adds && adds->Ads == Adds::AdsPercentage::P50) return;
    if (!DebugMode && engine::Runtime::Current().Scenes().ActiveScene().BuildIndex() == 0) return;
    if (IsInCoolDown || IsAdPlaying || onScreen || !focused_) return;

    tempTime -= engine::Time::deltaTime();
    if (tempTime > 0.0f) return;
    // The request comes first: it is itself refused while the cooldown runs.
    coolDownRequest_ = 0;
    if (auto* calling = AddsCalling::Instance()) {
        calling->ShowAdsWithADLoading(3.0f, false);
        coolDownRequest_ = calling->LastLoadingRequest();
    }
    AdsManager::Analytics("Timer_Ad");
    IsInCoolDown = true;
    CheckForCoolDown();
}

void VexTimer::ResetTimer() { tempTime = TimeToEnd; }

void VexTimer::getTimeFromJson(float timee, float coolDownTime) {
    // NaN compares false with 0 and would pass the second test alone, hence the finite test.
    if (!std::isfinite(timee) || timee <= 0.0f) {
        Stop = true;
        return;
    }
    CoolDownTime = std::isfinite(coolDownTime) && coolDownTime > 0.0f ? coolDownTime : 0.0f;
    // The new interval starts counting at once. Stop keeps its value, so a timer switched off
    // earlier also needs ResumeTimer.
    tempTime = TimeToEnd = timee;
}

void VexTimer::CheckForCoolDown() {
    // A cooldown already running is kept, not restarted.
    if (!CoolCoroutine) CoolCoroutine = StartSequence(CoolDown().Named("VexTimer.CoolDown"));
}

engine::Sequence VexTimer::CoolDown() {
    // Slightly longer than the 3.0 passed to ShowAdsWithADLoading, so IsAdPlaying is not tested
    // before the ad has had time to begin.
    co_await engine::Wait(3.1);
    const double waitStart = engine::Time::time();
    co_await engine::Until([this, waitStart] {
        return !IsAdPlaying || engine::Time::time() - waitStart >= kCoolDownAdWaitSeconds;
    });
    co_await engine::Wait(CoolDownTime);
    // Empties the handle so that the next CheckForCoolDown can start a new sequence.
    CoolCoroutine.Reset();
    IsInCoolDown = false;
    tempTime = TimeToEnd;
}

}  // namespace VexAds
