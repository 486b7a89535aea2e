/*
 * Gives game code static entry points that look up the live ad facade or analytics sink on each
 * call, so callers hold no pointer to either. The facade calls, apart from the privacy policy, run
 * at once inside one guard that turns a missing facade or an exception into a log line. Their
 * callers get no sign of failure, while the privacy policy call lets its exception out. One random
 * helper serves both the rating prompt and the public probability check.
 */
#include "ads/AdsManager.h"

#include <random>

#include "ads/AddsCalling.h"
#include "ads/VexAnalytics.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Resources.h"

namespace {
// A missing facade counts as a failure of the call, as any exception does: both are dropped.
template <class F>
void Guarded(const char* what, F&& call) {
    try {
        auto* calling = AddsCalling::Instance();
        if (!calling) throw std::runtime_error("no ad facade");
        call(*calling);
    } catch (...) {
        engine::Debug::Log(what);
    }
}

float Uniform() {
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    float v = d(engine::Runtime::Current().Rng());
    // Rounding to float can make the distribution return 1.0 itself. Folding that to 0 keeps the
    // range at [0, 1), so ProbabilityCheck(1) is true on every draw and ProbabilityCheck(0) on
    // none.
    return v < 1.0f ? v : 0.0f;
}
}  // namespace

void AdsManager::Interstitial_Ad() {
    Guarded("No Ads", [](AddsCalling& c) { c.ShowAds(); });
}

void AdsManager::Interstitial_Ad_WithAdLoading(float time, bool ConsiderTime) {
    Guarded("No Ads", [&](AddsCalling& c) { c.ShowAdsWithADLoading(time, ConsiderTime); });
}

void AdsManager::Rewarded_Ad(std::function<void()> m_Reward) {
    Guarded("No Ads", [&](AddsCalling& c) { c.ShowRewardedAds(std::move(m_Reward)); });
}

void AdsManager::Analytics(const std::string& str) {
    try {
        auto* sink = VexAds::VexAnalytics::Instance();
        if (!sink) throw std::runtime_error("no analytics sink");
        sink->LogScreen(str);
    } catch (...) {
        engine::Debug::Log("No Analytics");
    }
}

void AdsManager::Rate_Us() {
    Guarded("No Ads", [](AddsCalling& c) { c.ShowRating(); });
}

void AdsManager::ShowNativeRating(bool hasProbility) {
    Guarded("No Ads", [&](AddsCalling& c) {
        // With false the first test decides alone and no random number is drawn; with true the
        // prompt shows for draws below 0.5, about half the time.
        if (!hasProbility || Uniform() < 0.5f) c.ShowNativeRating();
    });
}

void AdsManager::MoreGames() {
    Guarded("No Ads", [](AddsCalling& c) { c.MoreGames(); });
}

void AdsManager::RestrictAppOpen() {
    Guarded("No Ads", [](AddsCalling& c) { c.RestrictAppOpenOnClickedEvents(); });
}

void AdsManager::Privacy_Policy(const std::string& link) {
    auto* calling = AddsCalling::Instance();
    if (!calling) throw std::runtime_error("no ad facade for the privacy policy");
    calling->OpenPrivacyPolicy(link);
}

bool AdsManager::ProbabilityCheck(float val) { return Uniform() < val; }

void AdsManager::Unload_Resources() {
    // Nothing is collected here: the engine frees objects deterministically and keeps resources for
    // the run, so there are no unused assets to drop.
}
