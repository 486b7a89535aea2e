// Connects the ad facade to the AppLovin MAX SDK: initialisation, interstitial and rewarded loads
// and shows, the top banner in its single and dual forms, the medium-rectangle native banner, and
// the SDK's callbacks (reloads, banner hand-over to LevelPlay, rewards, app-open restrictions).
#pragma once

#include <string>

#include "ads/IAdsInterface.h"
#include "ads/networks/AppForeground.h"
#include "ads/networks/LoadRetry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "engine/sdk/AdTypes.h"


class AppLovinAdsManager : public engine::Behaviour, public IAdsAdapter {
public:
    // The first live adapter.
    static AppLovinAdsManager* Instance() { return s_instance.Get().Get(); }

    bool ShowDebug = false;
    engine::SequenceHandle LoadingCoroutine;
    bool IsNativeBannerLoaded = false;
    bool IsNativeBannerShowing = false;
    engine::SequenceHandle InitializationCoroutine;
    int hybridValue = 0;
    bool FirstBanner = true;
    bool SecondBanner = true;

    // A load the SDK never answers is asked again after this much real time.
    static constexpr double kLoadAnswerSeconds = 30.0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // IAdsInterface
    bool IsInterstitialLoaded() override;
    void ShowInterstitial() override;
    bool IsRewardedLoaded() override;
    void ShowRewarded() override;

    // A banner request: lays out the banner by Adds.Banner and Adds.smartType.
    void ShowBanner() override;
    void CreateLeftBanner() override;
    void CreateRightBanner() override;
    void HideBanner() override;
    void HideBanner(const std::string& Id) override;
    void ShowNativeBanner();
    void HideNativeBanner() override;
    void LoadAds() override;
    void LoadInterstitial();
    void LoadRewardedAd();
    void OpenDebugger();
    void UpdateBannerPos() {}
    void ClearMemory();
    void Logger(const std::string& str);

    // Between a show handed to the SDK and its close or display failure.
    bool IsFullScreenAdShowing() const { return fullScreenShowing_; }
    // Shows the banner for a hand-over from the other network (no new request round).
    void ShowBannerHandedOver();

    // Internal steps, public for the diagnostics panel and tests.
    bool IsBothBannerLoaded(const std::string& adUnitId);
    bool IsBothBannerNotLoaded(const std::string& adUnitId);
    void HandleBannerFail(const std::string& adUnitId);
    void MaxBannerHelper();
    void CreateSmartSingleBanner();
    void CreateDualBanner();
    void InitializeBanner();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeMREC();

private:
    engine::Sequence Init();
    engine::Sequence LoadingAds();
    void LayOutBanner(bool handedOver);
    void CreateBanner(const std::string& adUnitId, engine::sdk::BannerPosition position);
    bool IsCreated(const std::string& adUnitId) const;
    float BannerWidth() const;
    void OnSdkInitialized();

    using AdInfo = engine::sdk::AdInfo;
    using ErrorInfo = engine::sdk::ErrorInfo;
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnInterstitialDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& errorInfo, const AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const ErrorInfo& errorInfo, const AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const engine::sdk::Reward& reward, const AdInfo& adInfo);
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnBannerAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnMRecAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo);
    void OnMRecAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focus) override;

    bool fullScreenShowing_ = false;
    double fullScreenSince_ = 0;
    // Back-off of the interstitial [0] and rewarded [1] loads.
    VexAds::LoadRetry retry_[2];
    void LoadFailed(int format);
    // Units of the banners created and not destroyed since.
    std::string createdBanners_[2];
    // Unit of the medium rectangle created and not destroyed since ("" for none).
    std::string nativeUnit_;
    AppForeground foreground_;
    // Real time of the unanswered load of the interstitial [0] and rewarded [1] unit; below 0: none.
    double loadAsked_[2] = {-1, -1};
    static engine::RunStatic<engine::Ref<AppLovinAdsManager>> s_instance;
};
