// Connects the ad facade to the LevelPlay SDK: initialisation once the remote configuration has
// been applied, interstitial and rewarded loads and shows, the top banner with its hand-over to
// AppLovin, rewards, app-open restrictions after banner clicks and the app's pause state.
#pragma once

#include <string>

#include "ads/IAdsInterface.h"
#include "ads/networks/AppForeground.h"
#include "ads/networks/LoadRetry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/sdk/AdTypes.h"

class LevelPlayAdsManager : public engine::Behaviour, public IAdsAdapter {
public:
    // The first live adapter.
    static LevelPlayAdsManager* Instance() { return s_instance.Get().Get(); }
    // Written before every diagnostic line of the adapter.
    static constexpr const char* kLogTag = "LevelPlayAdsManager: ";

    engine::SequenceHandle LoadingCoroutine;
    bool isLevelPlayBannerLoaded = false;

    // A load the SDK never answers is asked again after this much real time.
    static constexpr double kLoadAnswerSeconds = 30.0;

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focus) override;

    // IAdsInterface
    bool IsInterstitialLoaded() override;
    void ShowInterstitial() override;
    bool IsRewardedLoaded() override;
    void ShowRewarded() override;

    // A banner request: the SDK's smart banner at the top (none with Adds.Banner None).
    void ShowBanner() override;
    void HideBanner() override;
    void LoadAds() override;
    void OnAplicationPaused(bool isPaused);
    void InvokeBannerAgain();
    void Validate_IronSource();
    void RepairNowLevelPlayBanner() {}
    void ClearMemory();

    bool IsFullScreenAdShowing() const { return fullScreenShowing_; }
    // Shows the banner for a hand-over from the other network (no new request round).
    void ShowBannerHandedOver();
    void InitializeAdEvents();

private:
    using AdInfo = engine::sdk::AdInfo;
    using ErrorInfo = engine::sdk::ErrorInfo;
    using Placement = engine::sdk::Placement;

    engine::Sequence StartUp();
    engine::Sequence LoadingAds();
    void LayOutBanner();
    void Log(const std::string& text);

    void SdkInitializationCompletedEvent();
    void ImpressionDataReadyEvent(const engine::sdk::ImpressionData& data);
    void RewardedVideoOnAdOpenedEvent(const AdInfo& adInfo);
    void RewardedVideoOnAdClosedEvent(const AdInfo& adInfo);
    void RewardedVideoOnAdAvailable(const AdInfo& adInfo);
    void RewardedVideoOnAdUnavailable();
    void RewardedVideoOnAdShowFailedEvent(const ErrorInfo& error, const AdInfo& adInfo);
    void RewardedVideoOnAdRewardedEvent(const Placement& placement, const AdInfo& adInfo);
    void RewardedVideoOnAdClickedEvent(const Placement& placement, const AdInfo& adInfo);
    void InterstitialOnAdReadyEvent(const AdInfo& adInfo);
    void InterstitialOnAdLoadFailed(const ErrorInfo& error);
    void InterstitialOnAdOpenedEvent(const AdInfo& adInfo);
    void InterstitialOnAdClickedEvent(const AdInfo& adInfo);
    void InterstitialOnAdShowSucceededEvent(const AdInfo& adInfo);
    void InterstitialOnAdShowFailedEvent(const ErrorInfo& error, const AdInfo& adInfo);
    void InterstitialOnAdClosedEvent(const AdInfo& adInfo);
    void BannerOnAdLoadedEvent(const AdInfo& adInfo);
    void BannerOnAdLoadFailedEvent(const ErrorInfo& error);
    void BannerOnAdClickedEvent(const AdInfo& adInfo);
    void BannerOnAdScreenPresentedEvent(const AdInfo& adInfo);
    void BannerOnAdScreenDismissedEvent(const AdInfo& adInfo);
    void BannerOnAdLeftApplicationEvent(const AdInfo& adInfo);
    void RepairTheLevelPlayBanner(const AdInfo& adInfo);

    bool fullScreenShowing_ = false;
    double fullScreenSince_ = 0;
    // Back-off of the interstitial [0] and rewarded video [1] loads.
    VexAds::LoadRetry retry_[2];
    void LoadFailed(int format);
    bool bannerRequested_ = false;
    AppForeground foreground_;
    // Real time of the unanswered interstitial [0] and rewarded [1] load; below 0: none.
    double loadAsked_[2] = {-1, -1};
    void LoadInterstitial();
    void LoadRewardedVideo();
    static engine::RunStatic<engine::Ref<LevelPlayAdsManager>> s_instance;
};
