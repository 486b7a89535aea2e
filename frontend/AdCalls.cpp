/*
 * Forwards screen calls to the ad facade, the static ads manager or the analytics sink, each
 * inside Absorbed. A null singleton is turned into an exception, so it ends in the same catch as a
 * call that throws.
 */
#include "frontend/AdCalls.h"

#include <stdexcept>

#include "ads/AddsCalling.h"
#include "ads/AdsManager.h"
#include "ads/VexAnalytics.h"
#include "engine/core/Debug.h"

namespace {
// Runs one facade call; whatever goes wrong ends in the one log line and the caller goes on.
template <class F>
void Absorbed(F&& call) {
    try {
        call();
    } catch (...) {
        engine::Debug::Log(AdCalls::kFailureLine);
    }
}

// Throws rather than returning null, so call it only inside an Absorbed lambda.
AddsCalling& Facade() {
    auto* facade = AddsCalling::Instance();
    if (!facade) throw std::runtime_error("no ad facade");
    return *facade;
}
}  // namespace

void AdCalls::ShowAds() {
    Absorbed([] { Facade().ShowAds(); });
}

void AdCalls::ShowRewardedAds() {
    Absorbed([] { Facade().ShowRewardedAds({}); });
}

void AdCalls::Analytics(const std::string& str) {
    // Capturing str by reference is fine because Absorbed runs the lambda before it returns.
    Absorbed([&] {
        auto* sink = VexAds::VexAnalytics::Instance();
        if (!sink) throw std::runtime_error("no analytics sink");
        sink->LogScreen(str);
    });
}

void AdCalls::Interstitial_Ad() {
    Absorbed([] { AdsManager::Interstitial_Ad(); });
}

void AdCalls::Rewarded_Ad() {
    Absorbed([] { AdsManager::Rewarded_Ad({}); });
}

void AdCalls::ShowRating() {
    Absorbed([] { Facade().ShowRating(); });
}
