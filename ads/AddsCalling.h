// The one place the game asks for an ad: interstitial eligibility (no-ads, fresh-install grace
// count, 50 % pacing, the timed interstitial's cooldown), the network order and fall-backs, reward
// delivery, app-open ads on return to the app, banner routing and the store / rating links.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ads/IAdsInterface.h"
#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "engine/core/Signal.h"

class AddsCalling : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    // The first live instance created; later ones leave it alone.
    static AddsCalling* Instance() { return s_instance.Get().Get(); }
    // Raised with true when the app goes to the background, false when it comes back.
    static engine::Signal<bool>& onGamePaused() { return s_onGamePaused.Get(); }

    bool ShowFailOverBanner = true;
    bool ShowFailOverNativeBanner = true;
    bool CanShowNativeAd = false;
    bool isBannerHiddenFromAd = false;
    bool CanShowAppOpen = true;
    engine::SequenceHandle AppOpenCoroutine;
    static const std::string TestAppId;
    IAdsInterface* FirstAdNetwork = nullptr;
    IAdsInterface* SecondAdNetwork = nullptr;
    static int callCount() { return s_callCount.Get(); }
    float CurrentTime = 1;
    engine::SequenceHandle RestrictAppOpenCoroutine;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool isPaused) override;

    // Full-screen ads.
    void ShowAds();
    void ShowAdsWithADLoading(float time, bool ConsiderTime);
    void ShowInAppsAdds();
    // Each request carries its own reward (none when m_Reward is empty); it is paid at most once,
    // by the network's reward callback or at once when no network has a video.
    void ShowRewardedAds(Callback m_Reward);
    // From a network's reward callback: pays the request that network showed last, if unpaid.
    static void ClaimReward(IAdsInterface* from);
    // Pays the latest shown request that is unpaid.
    static void ClaimReward();
    bool CanShowInterstitialAd();
    static bool NoAdsPurchased();
    void AssignAdNetwork();

    // Reports from the adapters' callbacks; safe without a facade.
    static void OnAdDisplayed(IAdsInterface* from, bool rewarded);
    static void OnAdDisplayFailed(IAdsInterface* from, bool rewarded);
    static void OnAdClosed(IAdsInterface* from, bool rewarded);

    // App-open ads.
    void ShowAppOpenAd();
    bool CanShowAppOpenAd();
    void RestrictAppOpen();
    void RestrictAppOpenOnClickedEvents();
    void AppOpenState(bool status) { CanShowAppOpen = status; }

    // Banners and native ads.
    void ShowBanner();
    void ShowBannerLeft();
    void ShowBannerRight();
    void HideBanner();
    void HideBannerWithID(bool IsLevelPlay, const std::string& id);
    void HideNativeBanner();
    void HideAllAds();
    void RemoveAdds();
    void ShowBannerToturial();
    void ShowInHouseBanner();
    // No network filled the banner: the in-house banner of the layout stands in (after the same
    // short delay) until a network banner loads and hides it. The facade's banner guards (no-ads,
    // banner hidden by the player, in-house ads off) are asked again after the delay.
    void ShowInHouseBannerInstead();
    void ShowNativeAd();
    void ShowNativeInhouseAd();
    bool InhouseDisabled() const;

    // Time scale around ads. Loading panels that overlap share one hold: the scale saved by the
    // first is restored when the last one ends.
    void StopTheTime();
    void ResumeTheTime();
    engine::Sequence SetTime();

    // Links and prompts.
    void ShowRating();
    void MoreGames();
    void OpenPrivacyPolicy(const std::string& url);
    void ShowNativeRating();
    void RateAtAppstore() {}
    void MoreGamesNative() {}
    void RateHere() {}
    void ImpressionData() {}
    // The store's details page of this app.
    static std::string StorePageUrl();

    // Calls m_Function at once and then every `Delay` s of real time while less than `duration` s
    // of real time have passed; the caller starts the sequence.
    static engine::Sequence RunFunctionForDuration(Callback m_Function, float duration, float Delay);
    void AdAnalytics(const std::string& AdType);

    // The request id of the last ShowAdsWithADLoading (the timed interstitial marks its cooldown
    // with it, so that the request's own cooldown does not drop it after the panel).
    std::uint64_t LastLoadingRequest() const { return lastLoadingRequest_; }

    // For tests and diagnostics.
    bool HasPendingReward() const;
    // Loading panels holding the time scale now.
    static int TimeHolds();

private:
    enum class Format { Interstitial, Rewarded, AppOpen };
    struct Attempt {
        Format format = Format::Interstitial;
        std::uint64_t id = 0;
        IAdsInterface* network = nullptr;  // on screen (or being shown) there; compared, never called
        const IAdsInterface* tried[2] = {nullptr, nullptr};
        bool displayed = false;
        bool open = false;
        bool inCall = false;  // inside the request's own show call
        const char* shownEvent = nullptr;
        const char* noFillEvent = nullptr;
    };
    struct RewardRequest {
        std::uint64_t id = 0;
        Callback reward;
        IAdsInterface* network = nullptr;  // compared, never called
        bool paid = false;
        bool live = false;
        bool closed = false;  // its ad closed on `network` at `closedAt` (real time)
        double closedAt = 0;
    };

    // True when a network took the ad (its show call was made and no display failure came back); the events name what a late display failure
    // logs once it has fallen through (null: nothing).
    bool InterstitialAds(const char* shownEvent, const char* noFillEvent);
    bool RewardedAds();
    bool RunAttempt(Format format, const char* shownEvent, const char* noFillEvent);
    void InHouseAds();
    void TimerAdPause();
    void NoFill(Format format);
    bool ShowOn(IAdsInterface* network, Format format);
    bool TryNetworks(Format format);
    void PayReward(RewardRequest& r, bool fromNetwork = false);
    void ShowGamePausedAppOpen();
    engine::Sequence DelayedAppOpen();
    engine::Sequence ResetAppOpen();
    engine::Sequence AdLoadingSequence(float time, bool ConsiderTime, std::uint64_t request);
    // The rules asked again before a show that waited (no-ads state, cooldown, on-screen state);
    // `request` is the loading request whose own timed-interstitial cooldown does not count.
    bool StillEligibleAfterWait(const char* format, std::uint64_t request);
    engine::Sequence InHouseBannerSequence(bool instead);
    engine::Sequence NativeInhouseSequence(bool checked);
    static IAdsAdapter* Max();
    static IAdsAdapter* LevelPlay();
    static bool ActiveSceneIsFirst();

    Attempt attempt_;
    RewardRequest reward_;
    // The request before it, when its ad had closed unpaid: a reward its network sends shortly
    // after the close still goes to it unless the newer request was shown on that network too.
    RewardRequest closed_;
    std::uint64_t nextId_ = 1;
    std::uint64_t lastLoadingRequest_ = 0;
    engine::SequenceHandle inHouseBanner_;
    static engine::RunStatic<engine::Ref<AddsCalling>> s_instance;
    static engine::RunStatic<engine::Signal<bool>> s_onGamePaused;
    static engine::RunStatic<int> s_callCount;
};
