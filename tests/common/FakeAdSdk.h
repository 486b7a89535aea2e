// Scripted stand-ins for both ad network SDKs, driven by hand from tests: they record every call
// the game makes and send only the callbacks the test asks for. Callbacks go through the runtime's
// main-thread queue like the real ones: they arrive at the next frame (World::Step), or at once
// with Deliver().
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/sdk/AdNetworks.h"

namespace engine::testing {

struct FakeAdCall {
    std::string network;  // "AppLovin" or "LevelPlay"
    std::string op;       // the facade's operation, e.g. "LoadInterstitial"
    std::string unit;     // the ad unit id, when the operation takes one
    std::string args;     // the other arguments, comma-separated
};

class FakeMaxSdk : public sdk::MaxBackend {
public:
    explicit FakeMaxSdk(std::shared_ptr<std::vector<FakeAdCall>> calls) : calls_(std::move(calls)) {}

    // Driving: each queues the callback (and changes the state the SDK reports).
    void CompleteInit();
    void Loaded(sdk::AdFormat format, const std::string& unit);  // ready from now on (full-screen)
    void LoadFails(sdk::AdFormat format, const std::string& unit, int code = sdk::error::kNoFill);
    void Displayed(sdk::AdFormat format, const std::string& unit);
    void DisplayFails(sdk::AdFormat format, const std::string& unit, int code = sdk::error::kDisplayFailed);
    void Clicked(sdk::AdFormat format, const std::string& unit);
    void Closed(sdk::AdFormat format, const std::string& unit);
    void Rewarded(const std::string& unit, const std::string& label = "coins", int amount = 1);
    void RevenuePaid(sdk::AdFormat format, const std::string& unit, double revenue = 0.01);
    void Expanded(sdk::AdFormat format, const std::string& unit);
    void Collapsed(sdk::AdFormat format, const std::string& unit);
    // Readiness without a callback.
    void SetReady(sdk::AdFormat format, const std::string& unit, bool ready);

    // State as the game left it.
    struct View {
        sdk::BannerPosition position = sdk::BannerPosition::TopCenter;
        float width = 0;
        bool shown = false;
    };
    std::string sdkKey;
    bool initialiseRequested = false;
    bool initialised = false;
    std::map<std::string, View> banners;      // created and not destroyed
    std::map<std::string, View> mediumRects;  // created and not destroyed
    float screenDensity = 2.75f;
    float adaptiveHeightPhone = 50;   // width below 468
    float adaptiveHeightTablet = 90;  // width 468 or more
    int debuggerShown = 0;

    // sdk::MaxBackend
    void SetSdkKey(const std::string& key) override;
    void Initialise() override;
    bool IsInitialised() const override { return initialised; }
    void CreateBanner(const std::string& unit, sdk::BannerPosition position) override;
    void SetBannerWidth(const std::string& unit, float width) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void DestroyBanner(const std::string& unit) override;
    sdk::ScreenRect BannerLayout(const std::string& unit) const override;
    float ScreenDensity() const override { return screenDensity; }
    float AdaptiveBannerHeight(float width) const override { return width >= 468 ? adaptiveHeightTablet : adaptiveHeightPhone; }
    void CreateMediumRect(const std::string& unit, sdk::BannerPosition position) override;
    void SetMediumRectWidth(const std::string& unit, float width) override;
    void ShowMediumRect(const std::string& unit) override;
    void HideMediumRect(const std::string& unit) override;
    void DestroyMediumRect(const std::string& unit) override;
    void LoadInterstitial(const std::string& unit) override;
    bool IsInterstitialReady(const std::string& unit) const override;
    void ShowInterstitial(const std::string& unit, const std::string& placement, const std::string& customData) override;
    void LoadRewarded(const std::string& unit) override;
    bool IsRewardedReady(const std::string& unit) const override;
    void ShowRewarded(const std::string& unit, const std::string& placement, const std::string& customData) override;
    void ShowMediationDebugger() override;

private:
    void Record(const std::string& op, const std::string& unit = "", const std::string& args = "");
    std::shared_ptr<std::vector<FakeAdCall>> calls_;
    std::set<std::pair<sdk::AdFormat, std::string>> ready_;
};

class FakeLevelPlaySdk : public sdk::LevelPlayBackend {
public:
    explicit FakeLevelPlaySdk(std::shared_ptr<std::vector<FakeAdCall>> calls) : calls_(std::move(calls)) {}

    void CompleteInit();
    void InterstitialReady();  // ready from now on
    void InterstitialLoadFails(int code = sdk::error::kNoFill);
    void RewardedAvailable();  // available from now on
    void RewardedUnavailable();
    void Opened(sdk::LevelPlayFormat format);
    void ShowSucceeded();  // interstitial
    void ShowFails(sdk::LevelPlayFormat format, int code = sdk::error::kDisplayFailed);
    void Clicked(sdk::LevelPlayFormat format);  // interstitial, rewarded (default placement) or banner
    void Closed(sdk::LevelPlayFormat format);
    void Rewarded(const std::string& placement = "DefaultRewardedVideo", const std::string& rewardName = "coins", int amount = 1);
    void BannerLoaded();
    void BannerLoadFails(int code = sdk::error::kNoFill);
    void BannerScreenPresented();
    void BannerScreenDismissed();
    void BannerLeftApplication();
    void Impression(double revenue = 0.01);

    bool pauseGame = false;
    std::vector<std::pair<std::string, std::string>> metaData;  // in the order set
    std::string appKey;
    std::vector<sdk::LevelPlayFormat> formats;
    bool initialiseRequested = false;
    bool initialised = false;
    int integrationChecks = 0;
    bool bannerRequested = false;  // loaded or loading, not destroyed
    sdk::BannerSize bannerSize = sdk::BannerSize::Banner;
    sdk::BannerPosition bannerPosition = sdk::BannerPosition::TopCenter;
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    std::vector<bool> pauses;  // every OnApplicationPause, in order
    std::string engineVersion = "fake 1.0";

    // sdk::LevelPlayBackend
    void SetPauseGameWhileAdShows(bool pause) override;
    void ValidateIntegration() override;
    void SetMetaData(const std::string& key, const std::string& value) override;
    std::string EngineVersion() const override { return engineVersion; }
    void Init(const std::string& key, const std::vector<sdk::LevelPlayFormat>& formats) override;
    bool IsInitialised() const override { return initialised; }
    void LoadBanner(sdk::BannerSize size, sdk::BannerPosition position) override;
    void DestroyBanner() override;
    bool IsInterstitialReady() const override { return interstitialReady; }
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement) override;
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void LoadRewardedVideo() override;
    void ShowRewardedVideo(const std::string& placement) override;
    void OnApplicationPause(bool paused) override;

private:
    void Record(const std::string& op, const std::string& args = "");
    std::shared_ptr<std::vector<FakeAdCall>> calls_;
};

// Installs both fakes into the runtime's ad networks (replacing the sandbox networks).
class FakeAdSdk {
public:
    explicit FakeAdSdk(Runtime& runtime);

private:
    std::shared_ptr<std::vector<FakeAdCall>> calls_;

public:
    // Owned by the runtime's ad networks: valid while that runtime lives.
    FakeMaxSdk& max;
    FakeLevelPlaySdk& levelPlay;

    // Delivers every queued callback now.
    void Deliver();
    const std::vector<FakeAdCall>& Calls() const { return *calls_; }
    // How many calls of `op` the network got (unit empty: any unit).
    int Count(const std::string& network, const std::string& op, const std::string& unit = "") const;
    void ClearCalls() { calls_->clear(); }

private:
    Runtime& runtime_;
};

}  // namespace engine::testing
