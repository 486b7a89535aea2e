/*
 * Holds a runtime's two ad backends and carries their callbacks to game code on the main thread.
 * Post stamps a callback with a due time, a sequence number and the current frame; OnPoll picks
 * out what is ripe, and Deliver traces it and then runs it. A depth counter raised by AppOpenShow
 * and a flag per network decide whether an interstitial is traced as an app-open ad.
 */
#include "engine/sdk/AdNetworks.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/sdk/AdTrace.h"
#include "engine/sdk/SandboxNetworks.h"
#include "engine/sdk/SandboxScreen.h"

namespace engine::sdk {

AdNetworks::AdNetworks(Runtime& runtime) : runtime_(runtime) { Configure(AdSettings{}); }

AdNetworks::~AdNetworks() {
    // The queued callbacks may hold what the backends own; drop them first.
    queue_.clear();
    max_.reset();
    levelPlay_.reset();
}

AdNetworks& AdNetworks::Current() { return Runtime::Current().Get<AdNetworks>(); }

// Replaces both backends, even ones given through SetMax or SetLevelPlay, so those must be set
// after this call. Queue and signals are kept.
void AdNetworks::Configure(const AdSettings& settings) {
    settings_ = settings;
    max_ = std::make_unique<SandboxMax>(runtime_, settings_.sandbox.appLovin);
    levelPlay_ = std::make_unique<SandboxLevelPlay>(runtime_, settings_.sandbox.levelPlay);
}

void AdNetworks::SetMax(std::unique_ptr<MaxBackend> backend) { max_ = std::move(backend); }
void AdNetworks::SetLevelPlay(std::unique_ptr<LevelPlayBackend> backend) { levelPlay_ = std::move(backend); }

void AdNetworks::Post(SdkCallback callback, double delaySeconds) {
    const auto& clock = runtime_.GetClock();
    queue_.push_back({clock.realtime + std::max(0.0, delaySeconds), nextOrder_++, clock.frameCount, std::move(callback)});
}

bool AdNetworks::IsAppOpenImpression(Network network) const {
    // InHouse has no slot in the two-element array, so it is ruled out before indexing.
    return network != Network::InHouse && appOpenImpression_[static_cast<int>(network)];
}

void AdNetworks::NoteInterstitialShow(Network network) {
    if (network == Network::InHouse) return;
    // Written on each show, so an ordinary interstitial also clears a flag left by an earlier one.
    appOpenImpression_[static_cast<int>(network)] = AppOpenRequested();
}

void AdNetworks::Deliver(SdkCallback& cb) {
    AdFormat format = cb.format;
    const bool appOpen = format == AdFormat::Interstitial && IsAppOpenImpression(cb.network);
    if (appOpen) format = AdFormat::AppOpen;
    nlohmann::json extra = {{"callback", cb.name}};
    if (!cb.unit.empty()) extra["unit"] = cb.unit;
    if (cb.event) {
        TraceAd(cb.network, format, *cb.event, extra);
        // Cleared after the trace, so the closing record still says app_open, and before fire
        // runs, so a show started by the handler can set it afresh.
        if (appOpen && (*cb.event == AdEvent::Closed || *cb.event == AdEvent::DisplayFailed))
            appOpenImpression_[static_cast<int>(cb.network)] = false;
    } else if (!cb.name.empty()) {
        TraceSdk(cb.network, cb.name, cb.unit.empty() ? nlohmann::json::object() : nlohmann::json{{"unit", cb.unit}});
    }
    if (cb.fire) Guarded(cb.name.empty() ? "ad network" : cb.name.c_str(), [&] { cb.fire(); });
}

void AdNetworks::OnPoll() {
    if (queue_.empty()) return;
    const auto& clock = runtime_.GetClock();
    std::vector<Queued> due;
    std::erase_if(queue_, [&](Queued& q) {
        // Posted in frame 100 at 10.0 s with a 0.5 s delay, a callback is due at 10.5 and waits
        // for a later frame whose clock has reached that.
        if (q.frame >= clock.frameCount || q.due > clock.realtime + 1e-9) return false;
        due.push_back(std::move(q));
        return true;
    });
    std::sort(due.begin(), due.end(), [](const Queued& a, const Queued& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    // The due entries have already left queue_, so a callback may call Post without disturbing
    // this loop.
    for (auto& q : due) Deliver(q.callback);
}

void AdNetworks::DeliverAll() {
    // Callbacks posted during this delivery land in the emptied queue and wait for the next poll
    // or call.
    std::vector<Queued> all = std::move(queue_);
    queue_.clear();
    std::sort(all.begin(), all.end(), [](const Queued& a, const Queued& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& q : all) Deliver(q.callback);
}

AppOpenShow::AppOpenShow() { ++AdNetworks::Current().appOpenDepth_; }

AppOpenShow::~AppOpenShow() {
    if (Runtime::CurrentOrNull())
        if (auto* n = Runtime::Current().Find<AdNetworks>(); n && n->appOpenDepth_ > 0) --n->appOpenDepth_;
}

std::optional<std::string> ConfiguredConfigUrl() {
    if (auto* n = Runtime::Current().Find<AdNetworks>()) return n->Settings().configUrl;
    return std::nullopt;
}

void InstallAdNetworks(Runtime& runtime, const AdSettings& settings) {
    runtime.Get<AdNetworks>().Configure(settings);
    runtime.Get<SandboxScreen>();
}

}  // namespace engine::sdk
