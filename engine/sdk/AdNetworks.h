// The per-runtime home of the two ad network seams: their implementations (sandbox networks by
// default, the fake in tests), their callback signals, the settings of the run, and the
// main-thread queue through which every callback reaches game code. A real SDK calls back on the
// platform's UI thread: Post may be called from any thread; what it queues is handed over under a
// lock and delivered only on the main thread (the thread that made this object).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Service.h"
#include "engine/sdk/AdTypes.h"
#include "engine/sdk/LevelPlayAds.h"
#include "engine/sdk/MaxAds.h"
#include "engine/sdk/SandboxSettings.h"

namespace engine {
class Runtime;
}

namespace engine::sdk {

// One callback on its way to the game.
struct SdkCallback {
    Network network = Network::AppLovin;
    AdFormat format = AdFormat::Interstitial;
    // The "ad" record written when it is delivered; none: an "sdk" record named `name`.
    std::optional<AdEvent> event;
    std::string name;  // e.g. "interstitial.loaded"
    std::string unit;
    std::function<void()> fire;
};

class AdNetworks : public Service {
public:
    // Sandbox networks on the default settings.
    explicit AdNetworks(Runtime& runtime);
    ~AdNetworks() override;
    // The current runtime's (created on first use).
    static AdNetworks& Current();

    // The settings of the run: rebuilds both sandbox networks from them.
    void Configure(const AdSettings& settings);
    const AdSettings& Settings() const { return settings_; }

    // Replace an implementation (the tests' fake).
    void SetMax(std::unique_ptr<MaxBackend> backend);
    void SetLevelPlay(std::unique_ptr<LevelPlayBackend> backend);
    MaxBackend& Max() { return *max_; }
    LevelPlayBackend& LevelPlay() { return *levelPlay_; }
    MaxEvents& MaxCallbacks() { return maxEvents_; }
    LevelPlayEvents& LevelPlayCallbacks() { return levelPlayEvents_; }

    // Queues a callback: delivered on the main thread in a later frame (never in the one that
    // posted it), once `delaySeconds` of real time have passed; in order of due time, then of posting.
    // From another thread: safe; the delay counts from the main thread's next poll. At most
    // kInboxCapacity callbacks wait between two polls; more are dropped with a warning.
    void Post(SdkCallback callback, double delaySeconds = 0);
    // Delivers everything queued now, whatever its due time (tests that drive the fake by hand).
    void DeliverAll();
    std::size_t Pending() const;
    static constexpr std::size_t kInboxCapacity = 4096;
    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // App-open impressions (see AppOpenShow): the network whose interstitial on screen is one.
    bool AppOpenRequested() const { return appOpenDepth_ > 0; }
    bool IsAppOpenImpression(Network network) const;
    // Called by the facades: a show while an AppOpenShow is alive marks the impression.
    void NoteInterstitialShow(Network network);

    void OnPoll() override;

private:
    friend class AppOpenShow;
    struct Queued {
        double due;
        std::uint64_t order;
        int frame;
        SdkCallback callback;
        bool stamped = true;  // due and frame known (posted on the main thread)
        double delay = 0;
    };
    void Deliver(SdkCallback& callback);
    // Moves what other threads handed over into the main thread's queue.
    void TakeInbox();
    Runtime& runtime_;
    AdSettings settings_;
    MaxEvents maxEvents_;
    LevelPlayEvents levelPlayEvents_;
    std::unique_ptr<MaxBackend> max_;
    std::unique_ptr<LevelPlayBackend> levelPlay_;
    std::vector<Queued> queue_;  // the main thread's only
    mutable std::mutex inboxMutex_;
    std::vector<Queued> inbox_;  // under inboxMutex_
    std::uint64_t nextOrder_ = 0;  // under inboxMutex_
    std::size_t inboxDropped_ = 0;  // under inboxMutex_
    std::thread::id mainThread_ = std::this_thread::get_id();
    int appOpenDepth_ = 0;
    bool appOpenImpression_[2] = {false, false};
};

// Alive around the call that shows an interstitial as an app-open ad: the impression is traced
// with the format "app_open" (its show and its callbacks up to the close or display failure), and
// the sandbox plays it with its "appOpen" settings.
class AppOpenShow {
public:
    AppOpenShow();
    ~AppOpenShow();
    AppOpenShow(const AppOpenShow&) = delete;
    AppOpenShow& operator=(const AppOpenShow&) = delete;
};

// The remote configuration's address given by the settings of the run, if any.
std::optional<std::string> ConfiguredConfigUrl();

// Installs the ad networks of a run with these settings, their ads on screen (SandboxScreen) included.
void InstallAdNetworks(Runtime& runtime, const AdSettings& settings);

}  // namespace engine::sdk
