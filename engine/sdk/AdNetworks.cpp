/*
 * Carries ad callbacks from whichever thread posts them to the game's main thread. Post puts them
 * in a locked inbox; OnPoll moves that inbox into the main thread's queue, picks what is due,
 * sorts it and passes it to Deliver, which writes the trace record and then runs the callback.
 * App-open state travels beside this: a live AppOpenShow raises a depth count,
 * NoteInterstitialShow turns it into a mark per network, and Deliver reads and clears that mark.
 */
#include "engine/sdk/AdNetworks.h"

#include <algorithm>
#include <utility>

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

// Also replaces backends given through SetMax or SetLevelPlay, so call it before those.
void AdNetworks::Configure(const AdSettings& settings) {
    settings_ = settings;
    max_ = std::make_unique<SandboxMax>(runtime_, settings_.sandbox.appLovin);
    levelPlay_ = std::make_unique<SandboxLevelPlay>(runtime_, settings_.sandbox.levelPlay);
}

void AdNetworks::SetMax(std::unique_ptr<MaxBackend> backend) { max_ = std::move(backend); }
void AdNetworks::SetLevelPlay(std::unique_ptr<LevelPlayBackend> backend) { levelPlay_ = std::move(backend); }

void AdNetworks::Post(SdkCallback callback, double delaySeconds) {
    Queued q{0, 0, 0, std::move(callback), false, std::max(0.0, delaySeconds)};
    // Only the main thread reads the clock here; other threads leave the stamp to TakeInbox.
    if (OnMainThread()) {
        const auto& clock = runtime_.GetClock();
        q.due = clock.realtime + q.delay;
        q.frame = clock.frameCount;
        q.stamped = true;
    }
    std::lock_guard<std::mutex> lock(inboxMutex_);
    if (inbox_.size() >= kInboxCapacity) {
        ++inboxDropped_;
        return;
    }
    q.order = nextOrder_++;
    inbox_.push_back(std::move(q));
}

void AdNetworks::TakeInbox() {
    std::vector<Queued> batch;
    std::size_t dropped = 0;
    {
        std::lock_guard<std::mutex> lock(inboxMutex_);
        // Swapping keeps the lock short: logging and stamping run after it is released, so posting
        // threads don't wait for them.
        batch.swap(inbox_);
        dropped = std::exchange(inboxDropped_, 0);
    }
    if (dropped > 0)
        runtime_.GetLog().Write(LogLevel::Warning, "Ad networks: callback queue full; " + std::to_string(dropped) + " callbacks dropped");
    const auto& clock = runtime_.GetClock();
    for (auto& q : batch) {
        if (!q.stamped) {
            // Handed over by another thread: due from now, and deliverable in this frame.
            q.due = clock.realtime + q.delay;
            // Taken in frame 50, it is stamped 49 and so passes OnPoll's frame test at once.
            q.frame = clock.frameCount - 1;
        }
        queue_.push_back(std::move(q));
    }
}

std::size_t AdNetworks::Pending() const {
    std::lock_guard<std::mutex> lock(inboxMutex_);
    return queue_.size() + inbox_.size();
}

bool AdNetworks::IsAppOpenImpression(Network network) const {
    // The array has slots for AppLovin (0) and LevelPlay (1) only; InHouse (2) must be ruled out
    // before indexing.
    return network != Network::InHouse && appOpenImpression_[static_cast<int>(network)];
}

void AdNetworks::NoteInterstitialShow(Network network) {
    if (network == Network::InHouse) return;
    // Assigns rather than sets, so an ordinary show also wipes a mark left by an earlier app-open
    // show.
    appOpenImpression_[static_cast<int>(network)] = AppOpenRequested();
}

void AdNetworks::Deliver(SdkCallback& cb) {
    if (!OnMainThread()) {
        runtime_.GetLog().Write(LogLevel::Error, "Ad networks: a callback was about to run off the main thread; dropped");
        return;
    }
    AdFormat format = cb.format;
    const bool appOpen = format == AdFormat::Interstitial && IsAppOpenImpression(cb.network);
    if (appOpen) format = AdFormat::AppOpen;
    nlohmann::json extra = {{"callback", cb.name}};
    if (!cb.unit.empty()) extra["unit"] = cb.unit;
    if (cb.event) {
        TraceAd(cb.network, format, *cb.event, extra);
        // Cleared after the trace, so the closing record still says "app_open", and before the
        // callback runs, so a show started inside it keeps its own mark.
        if (appOpen && (*cb.event == AdEvent::Closed || *cb.event == AdEvent::DisplayFailed))
            appOpenImpression_[static_cast<int>(cb.network)] = false;
    } else if (!cb.name.empty()) {
        TraceSdk(cb.network, cb.name, cb.unit.empty() ? nlohmann::json::object() : nlohmann::json{{"unit", cb.unit}});
    }
    if (cb.fire) Guarded(cb.name.empty() ? "ad network" : cb.name.c_str(), [&] { cb.fire(); });
}

void AdNetworks::OnPoll() {
    TakeInbox();
    if (queue_.empty()) return;
    const auto& clock = runtime_.GetClock();
    std::vector<Queued> due;
    std::erase_if(queue_, [&](Queued& q) {
        // Posted in frame 10 at 3.0 s with a 0.5 s delay, it waits for a frame after 10 and a
        // clock of 3.5 s; the tiny margin absorbs rounding.
        if (q.frame >= clock.frameCount || q.due > clock.realtime + 1e-9) return false;
        due.push_back(std::move(q));
        return true;
    });
    // The posting number breaks ties, as std::sort doesn't keep equal items in order. Callbacks
    // that post while this batch runs only add to the inbox, so neither list changes under the
    // loop.
    std::sort(due.begin(), due.end(), [](const Queued& a, const Queued& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& q : due) Deliver(q.callback);
}

void AdNetworks::DeliverAll() {
    TakeInbox();
    std::vector<Queued> all = std::move(queue_);
    queue_.clear();
    std::sort(all.begin(), all.end(), [](const Queued& a, const Queued& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& q : all) Deliver(q.callback);
}

AppOpenShow::AppOpenShow() { ++AdNetworks::Current().appOpenDepth_; }

AppOpenShow::~AppOpenShow() {
    // May run when no runtime is left; Find is used so that a missing service is simply skipped.
    if (Runtime::CurrentOrNull())
        if (auto* n = Runtime::Current().Find<AdNetworks>(); n && n->appOpenDepth_ > 0) --n->appOpenDepth_;
}

std::optional<std::string> ConfiguredConfigUrl() {
    if (auto* n = Runtime::Current().Find<AdNetworks>()) return n->Settings().configUrl;
    return std::nullopt;
}

void InstallAdNetworks(Runtime& runtime, const AdSettings& settings) {
    runtime.Get<AdNetworks>().Configure(settings);
    // The result is dropped on purpose: asking for the service is what sets it up.
    runtime.Get<SandboxScreen>();
}

}  // namespace engine::sdk
