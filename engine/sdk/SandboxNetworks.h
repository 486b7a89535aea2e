// The sandbox networks: simulated SDKs for both networks, configured by the "ads.sandbox" settings
// (initialisation delay; per format fill, load latency, display failures, what the viewer does;
// a seed; the failure modes of real networks). Their random decisions come from their own seeded
// generators, so ads never change the game's random sequence; their callbacks reach the game
// through the main-thread queue in later frames, on real time. What they have on screen
// (full-screen test ads, banners, the medium rectangle) is listed for the hosts to draw and click.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/sdk/AdTypes.h"
#include "engine/sdk/LevelPlayAds.h"
#include "engine/sdk/MaxAds.h"
#include "engine/sdk/SandboxSettings.h"

namespace engine {
class Runtime;
}

namespace engine::sdk {

// One ad on screen, in the SDK's points (multiply by the screen density for pixels).
struct SandboxView {
    Network network = Network::AppLovin;
    AdFormat format = AdFormat::Interstitial;  // Interstitial, AppOpen, Rewarded, Banner or MRec
    std::string unit;
    ScreenRect rect;
    bool fullscreen = false;
    double elapsed = 0;    // seconds on screen
    double remaining = 0;  // rewarded: seconds left of the countdown
    bool closable = false;  // the close button is shown
};

namespace detail {

// What both sandbox networks share: the generator, timers on the callback queue, the full-screen
// impression and its failure modes, and the views on screen.
class SandboxCore {
public:
    SandboxCore(Runtime& runtime, Network network, SandboxNetwork settings);
    virtual ~SandboxCore();
    SandboxCore(const SandboxCore&) = delete;
    SandboxCore& operator=(const SandboxCore&) = delete;

    const SandboxNetwork& Settings() const { return settings_; }
    std::vector<SandboxView> Views() const;
    // The viewer's buttons: close the full-screen ad (false when none is closable), tap it, tap a
    // banner or medium rectangle of `unit`.
    bool CloseFullscreen();
    bool ClickFullscreen();
    bool ClickView(AdFormat format, const std::string& unit);
    bool HasFullscreen() const { return impression_.has_value(); }

protected:
    struct Impression {
        std::uint64_t id = 0;
        AdFormat format = AdFormat::Interstitial;  // Interstitial or Rewarded
        bool appOpen = false;
        std::string unit;
        std::string placement;
        SandboxFormat play;
        double shownAt = 0;
        bool rewardMissing = false;
        bool rewardAfterClose = false;
        bool instantCloseReward = false;
        bool closeOnBackground = false;
        bool covers = false;  // the app is told it is covered while the ad shows
        bool clicked = false;
        // The ad plays only while the app is in the foreground: seconds watched before the
        // current stretch, when that stretch began, and a count of stretches (timers of an
        // earlier one are void).
        double watchedBefore = 0;
        double stretchStart = 0;
        int stretch = 0;
        bool paused = false;
        double Watched(double now) const { return watchedBefore + (paused ? 0 : now - stretchStart); }
    };
    struct Slot {  // one ad unit of a full-screen format
        enum class State { Idle, Loading, Ready } state = State::Idle;
        std::uint64_t load = 0;
    };
    struct View {  // a banner or medium rectangle
        AdFormat format = AdFormat::Banner;
        BannerPosition position = BannerPosition::TopCenter;
        float width = 320;
        float height = 50;
        bool loaded = false;
        bool shown = false;
        double shownAt = -1;
        std::uint64_t load = 0;
        bool clickScheduled = false;
    };

    double Now() const;
    // Uniform in [0, 1) from this network's generator.
    double Roll();
    // Runs `fn` from the queue after `delay` seconds of real time, unless this network is gone.
    void After(double delay, std::function<void()> fn);
    const SandboxFormat& FormatSettings(AdFormat format) const;

    // Full-screen flow. `format` is Interstitial or Rewarded; the callbacks are the network's own.
    void StartLoad(AdFormat format, const std::string& unit);
    bool IsReady(AdFormat format, const std::string& unit) const;
    void StartShow(AdFormat format, const std::string& unit, const std::string& placement);
    virtual void SendLoaded(AdFormat format, const std::string& unit) = 0;
    virtual void SendLoadFailed(AdFormat format, const std::string& unit, const ErrorInfo& error) = 0;
    virtual void SendDisplayed(const Impression& imp) = 0;
    virtual void SendDisplayFailed(AdFormat format, const std::string& unit, const std::string& placement, const ErrorInfo& error) = 0;
    virtual void SendClicked(const Impression& imp) = 0;
    virtual void SendReward(const Impression& imp, double delay) = 0;
    virtual void SendClosed(const Impression& imp) = 0;
    virtual bool Initialised() const = 0;
    // While a full-screen ad shows (the second network's pause-game option).
    virtual void OnShowing(bool /*showing*/) {}

    // Views.
    void CreateView(AdFormat format, const std::string& unit, BannerPosition position, float width, float height);
    void DestroyView(const std::string& unit);
    void ShowView(const std::string& unit, bool shown);
    View* FindView(const std::string& unit);
    const View* FindView(const std::string& unit) const;
    virtual void SendViewLoaded(const std::string& unit, const View& view) = 0;
    virtual void SendViewLoadFailed(const std::string& unit, const View& view, const ErrorInfo& error) = 0;
    virtual void SendViewClicked(const std::string& unit, const View& view) = 0;
    ScreenRect Layout(const View& view) const;

    AdInfo Info(AdFormat format, const std::string& unit, const std::string& placement = "") const;
    float Density() const;
    bool IsTablet() const;

    Runtime& runtime_;
    Network network_;
    SandboxNetwork settings_;

private:
    void End(std::uint64_t id, bool watchedToEnd, bool byBackground);
    // Timers for the rest of the impression's play, from what has been watched so far.
    void ScheduleRest();
    void OnBackground(bool background);
    void ScheduleViewClick(const std::string& unit);
    void NoteViewOnScreen(const std::string& unit, const View& view);
    std::mt19937_64 rng_;
    std::shared_ptr<bool> alive_;
    std::optional<Impression> impression_;
    std::uint64_t nextId_ = 0;
    std::map<std::pair<AdFormat, std::string>, Slot> slots_;
    std::map<AdFormat, bool> stallNext_;
    std::map<std::string, View> views_;
    Signal<bool>::Token backgroundToken_ = 0;
};

}  // namespace detail

class SandboxMax : public MaxBackend, public detail::SandboxCore {
public:
    SandboxMax(Runtime& runtime, const SandboxNetwork& settings);

    void SetSdkKey(const std::string& key) override { keyGiven_ = !key.empty(); }
    void Initialise() override;
    bool IsInitialised() const override { return initialised_; }
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerWidth(const std::string& unit, float width) override;
    void ShowBanner(const std::string& unit) override { ShowView(unit, true); }
    void HideBanner(const std::string& unit) override { ShowView(unit, false); }
    void DestroyBanner(const std::string& unit) override { DestroyView(unit); }
    ScreenRect BannerLayout(const std::string& unit) const override;
    float ScreenDensity() const override { return Density(); }
    float AdaptiveBannerHeight(float width) const override;
    void CreateMediumRect(const std::string& unit, BannerPosition position) override;
    void SetMediumRectWidth(const std::string& unit, float width) override;
    void ShowMediumRect(const std::string& unit) override { ShowView(unit, true); }
    void HideMediumRect(const std::string& unit) override { ShowView(unit, false); }
    void DestroyMediumRect(const std::string& unit) override { DestroyView(unit); }
    void LoadInterstitial(const std::string& unit) override { StartLoad(AdFormat::Interstitial, unit); }
    bool IsInterstitialReady(const std::string& unit) const override { return IsReady(AdFormat::Interstitial, unit); }
    void ShowInterstitial(const std::string& unit, const std::string& placement, const std::string&) override {
        StartShow(AdFormat::Interstitial, unit, placement);
    }
    void LoadRewarded(const std::string& unit) override { StartLoad(AdFormat::Rewarded, unit); }
    bool IsRewardedReady(const std::string& unit) const override { return IsReady(AdFormat::Rewarded, unit); }
    void ShowRewarded(const std::string& unit, const std::string& placement, const std::string&) override {
        StartShow(AdFormat::Rewarded, unit, placement);
    }
    void ShowMediationDebugger() override;

private:
    void SendLoaded(AdFormat format, const std::string& unit) override;
    void SendLoadFailed(AdFormat format, const std::string& unit, const ErrorInfo& error) override;
    void SendDisplayed(const Impression& imp) override;
    void SendDisplayFailed(AdFormat format, const std::string& unit, const std::string& placement, const ErrorInfo& error) override;
    void SendClicked(const Impression& imp) override;
    void SendReward(const Impression& imp, double delay) override;
    void SendClosed(const Impression& imp) override;
    bool Initialised() const override { return initialised_; }
    void SendViewLoaded(const std::string& unit, const View& view) override;
    void SendViewLoadFailed(const std::string& unit, const View& view, const ErrorInfo& error) override;
    void SendViewClicked(const std::string& unit, const View& view) override;
    bool keyGiven_ = false;
    bool initialising_ = false;
    bool initialised_ = false;
};

class SandboxLevelPlay : public LevelPlayBackend, public detail::SandboxCore {
public:
    SandboxLevelPlay(Runtime& runtime, const SandboxNetwork& settings);
    // Gives back the time scale when replaced while one of its ads held the game.
    ~SandboxLevelPlay() override { OnShowing(false); }

    void SetPauseGameWhileAdShows(bool pause) override { pauseGame_ = pause; }
    void ValidateIntegration() override;
    void SetMetaData(const std::string& key, const std::string& value) override { metaData_[key] = value; }
    std::string EngineVersion() const override { return "sandbox-1.0"; }
    void Init(const std::string& appKey, const std::vector<LevelPlayFormat>& formats) override;
    bool IsInitialised() const override { return initialised_; }
    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DestroyBanner() override { DestroyView(kBannerUnit); }
    bool IsInterstitialReady() const override { return IsReady(AdFormat::Interstitial, ""); }
    void LoadInterstitial() override { StartLoad(AdFormat::Interstitial, ""); }
    void ShowInterstitial(const std::string& placement) override { StartShow(AdFormat::Interstitial, "", placement); }
    bool IsRewardedVideoAvailable() const override { return IsReady(AdFormat::Rewarded, ""); }
    void LoadRewardedVideo() override { StartLoad(AdFormat::Rewarded, ""); }
    void ShowRewardedVideo(const std::string& placement) override { StartShow(AdFormat::Rewarded, "", placement); }
    void OnApplicationPause(bool paused) override { appPaused_ = paused; }

    bool AppPaused() const { return appPaused_; }
    const std::map<std::string, std::string>& MetaData() const { return metaData_; }
    // The unit name the banner is listed under in Views().
    static constexpr const char* kBannerUnit = "banner";

private:
    void SendLoaded(AdFormat format, const std::string& unit) override;
    void SendLoadFailed(AdFormat format, const std::string& unit, const ErrorInfo& error) override;
    void SendDisplayed(const Impression& imp) override;
    void SendDisplayFailed(AdFormat format, const std::string& unit, const std::string& placement, const ErrorInfo& error) override;
    void SendClicked(const Impression& imp) override;
    void SendReward(const Impression& imp, double delay) override;
    void SendClosed(const Impression& imp) override;
    bool Initialised() const override { return initialised_; }
    void OnShowing(bool showing) override;
    void SendViewLoaded(const std::string& unit, const View& view) override;
    void SendViewLoadFailed(const std::string& unit, const View& view, const ErrorInfo& error) override;
    void SendViewClicked(const std::string& unit, const View& view) override;
    bool pauseGame_ = false;
    std::optional<float> savedTimeScale_;
    std::map<std::string, std::string> metaData_;
    std::vector<LevelPlayFormat> formats_;
    bool keyGiven_ = false;
    bool initialising_ = false;
    bool initialised_ = false;
    bool appPaused_ = false;
};

// What the current runtime's sandbox networks have on screen (full-screen ad first), and the
// viewer's buttons on them; false when there is nothing to close or tap.
std::vector<SandboxView> SandboxViews();
bool SandboxCloseAd();
bool SandboxClickAd();
bool SandboxClickView(Network network, AdFormat format, const std::string& unit);

}  // namespace engine::sdk
