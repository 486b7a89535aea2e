/*
 * Runs the LevelPlay side of the ads: it starts the SDK, keeps an interstitial and a rewarded
 * video loaded, shows them, and lays out the top banner. Start launches a sequence that subscribes
 * to the SDK events and then initialises the SDK; the completion event triggers the first load.
 * From then on the callbacks drive the work: a close or a failed show reports to the facade and
 * reloads, while a failed load only sets a back-off that Update polls. Update also recovers from
 * ads that never close and loads that are never answered. Banner failures go through
 * BannerFailover, which may pass the request to the MAX adapter.
 */
#include "ads/networks/LevelPlayAdsManager.h"

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsManager.h"
#include "ads/AdsProvider.h"
#include "ads/AppstoreHandler.h"
#include "ads/FullScreenAds.h"
#include "ads/InHouseAds.h"
#include "ads/VexTimer.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "ads/networks/BannerFailover.h"
#include "ads/BannerHideHandlers.h"
#include "engine/core/Debug.h"
#include "engine/sdk/AdTrace.h"
#include "engine/sdk/LevelPlayAds.h"
#include "engine/sdk/MaxAds.h"
#include "engine/time/Time.h"

using engine::sdk::LevelPlayAds;

engine::RunStatic<engine::Ref<LevelPlayAdsManager>> LevelPlayAdsManager::s_instance;

void LevelPlayAdsManager::Awake() {
    // The first adapter keeps the place; a later one neither replaces it nor registers itself as a
    // network.
    if (Instance()) return;
    s_instance = engine::Ref<LevelPlayAdsManager>(this);
    // OnDestroy clears the entry under this same key, so the two must change together.
    AdsNetworks::Set(AdsNetworks::IronSource, this);
}

void LevelPlayAdsManager::Update() {
    const double now = engine::Time::realtimeSinceStartup();
    // A full-screen ad whose close never came: after the cap it counts as closed, and reloads.
    if (fullScreenShowing_ && now - fullScreenSince_ >= VexAds::FullScreenAds::kCapSeconds) {
        Log("no close of the full-screen ad after 120 s; reloading");
        // Cleared before the reload so that this branch runs once per show and not again on the
        // next frame.
        fullScreenShowing_ = false;
        LoadAds();
    }
    // Index 0 is the interstitial and 1 the rewarded video, here and in loadAsked_, retry_ and
    // LoadFailed.
    for (int i = 0; i < 2; ++i) {
        if (retry_[i].Due(now)) {
            retry_[i].Asked();
            engine::sdk::TraceAd(engine::sdk::Network::LevelPlay, i == 0 ? engine::sdk::AdFormat::Interstitial : engine::sdk::AdFormat::Rewarded,
                                 engine::sdk::AdEvent::Retry, {{"failures", retry_[i].Failures()}});
            i == 0 ? LoadInterstitial() : LoadRewardedVideo();
        }
    }
    // Catches loads that got neither a success nor a failure callback; the back-off above covers
    // only failures that were reported.
    for (int i = 0; i < 2; ++i) {
        if (loadAsked_[i] < 0 || now - loadAsked_[i] < kLoadAnswerSeconds) continue;
        Log(std::string("no answer to the ") + (i == 0 ? "interstitial" : "rewarded video") + " load; asking again");
        // The load method stamps a new time, but returns early when an ad is already there.
        // Resetting first keeps the watch off in that case; the old time would make this branch
        // run on every frame.
        loadAsked_[i] = -1;
        i == 0 ? LoadInterstitial() : LoadRewardedVideo();
    }
}

void LevelPlayAdsManager::LoadInterstitial() {
    if (LevelPlayAds::IsInterstitialReady()) return;
    // Stamped before the SDK call, so that an answer arriving during the call can clear it.
    // Stamping afterwards would mark an answered load as still open.
    loadAsked_[0] = engine::Time::realtimeSinceStartup();
    LevelPlayAds::LoadInterstitial();
}

void LevelPlayAdsManager::LoadRewardedVideo() {
    if (LevelPlayAds::IsRewardedVideoAvailable()) return;
    loadAsked_[1] = engine::Time::realtimeSinceStartup();
    LevelPlayAds::LoadRewardedVideo();
}

// The facade's pause event is forwarded to the SDK, while the engine's own pause and focus
// callbacks below feed only foreground_, which LoadingAds waits on.
void LevelPlayAdsManager::OnEnable() { AddsCalling::onGamePaused().Add(this, &LevelPlayAdsManager::OnAplicationPaused); }

void LevelPlayAdsManager::OnDisable() { AddsCalling::onGamePaused().Remove(this, &LevelPlayAdsManager::OnAplicationPaused); }

void LevelPlayAdsManager::OnDestroy() { AdsNetworks::Clear(AdsNetworks::IronSource, this); }

void LevelPlayAdsManager::OnApplicationPause(bool paused) { foreground_.OnPause(paused); }

void LevelPlayAdsManager::OnApplicationFocus(bool focus) { foreground_.OnFocus(focus); }

void LevelPlayAdsManager::Start() { StartSequence(StartUp().Named("LevelPlayAdsManager.Start")); }

void LevelPlayAdsManager::Log(const std::string& text) { engine::Debug::Log(std::string(kLogTag) + text); }

// The handlers are attached before Init, because the initialised event is what starts the first
// load; missing it would leave the adapter without ads.
engine::Sequence LevelPlayAdsManager::StartUp() {
    InitializeAdEvents();
    LevelPlayAds::SetPauseGame(true);
    // Without a configuration link there is nothing to download, so a fixed two seconds of real
    // time is enough. With a link, Init is held back until the configuration is in, and no ad is
    // requested before that.
    if (AddIds::Get().JsonLink.empty()) {
        co_await engine::WaitRealtime(2.0);
    } else {
        // A downloaded app key is used once the configuration has been applied.
        co_await engine::Until([] { return AdsProvider::Is_JsonLoaded(); });
    }
    Log("Validating the integration");
    LevelPlayAds::ValidateIntegration();
    LevelPlayAds::SetMetaData("Pangle_COPPA", "0");
    LevelPlayAds::SetMetaData("InMobi_AgeRestricted", "false");
    Log("Engine version " + LevelPlayAds::GetEngineVersion());
    Log("Initializing");
    LevelPlayAds::Init(AddIds::Get().LevelPlayAppkey);
}

// For a closed interstitial, for example, InterstitialOnAdClosedEvent reports to the facade and
// starts the reload, and only then does RepairTheLevelPlayBanner take the banner down.
void LevelPlayAdsManager::InitializeAdEvents() {
    auto& e = LevelPlayAds::Events();
    e.initialised.Add(this, &LevelPlayAdsManager::SdkInitializationCompletedEvent);
    e.impressionData.Add(this, &LevelPlayAdsManager::ImpressionDataReadyEvent);
    e.rewarded.opened.Add(this, &LevelPlayAdsManager::RewardedVideoOnAdOpenedEvent);
    e.rewarded.closed.Add(this, &LevelPlayAdsManager::RewardedVideoOnAdClosedEvent);
    e.rewarded.available.Add(this, &LevelPlayAdsManager::RewardedVideoOnAdAvailable);
    e.rewarded.unavailable.Add(this, &LevelPlayAdsManager::RewardedVideoOnAdUnavailable);
    e.rewarded.showFailed.Add(this, &LevelPlayAdsManager::RewardedVideoOnAdShowFailedEvent);
    e.rewarded.rewarded.Add(this, &LevelPlayAdsManager::RewardedVideoOnAdRewardedEvent);
    e.rewarded.clicked.Add(this, &LevelPlayAdsManager::RewardedVideoOnAdClickedEvent);
    e.interstitial.ready.Add(this, &LevelPlayAdsManager::InterstitialOnAdReadyEvent);
    e.interstitial.loadFailed.Add(this, &LevelPlayAdsManager::InterstitialOnAdLoadFailed);
    e.interstitial.opened.Add(this, &LevelPlayAdsManager::InterstitialOnAdOpenedEvent);
    e.interstitial.clicked.Add(this, &LevelPlayAdsManager::InterstitialOnAdClickedEvent);
    e.interstitial.showSucceeded.Add(this, &LevelPlayAdsManager::InterstitialOnAdShowSucceededEvent);
    e.interstitial.showFailed.Add(this, &LevelPlayAdsManager::InterstitialOnAdShowFailedEvent);
    e.interstitial.closed.Add(this, &LevelPlayAdsManager::InterstitialOnAdClosedEvent);
    e.banner.loaded.Add(this, &LevelPlayAdsManager::BannerOnAdLoadedEvent);
    e.banner.loadFailed.Add(this, &LevelPlayAdsManager::BannerOnAdLoadFailedEvent);
    e.banner.clicked.Add(this, &LevelPlayAdsManager::BannerOnAdClickedEvent);
    e.banner.screenPresented.Add(this, &LevelPlayAdsManager::BannerOnAdScreenPresentedEvent);
    e.banner.screenDismissed.Add(this, &LevelPlayAdsManager::BannerOnAdScreenDismissedEvent);
    e.banner.leftApplication.Add(this, &LevelPlayAdsManager::BannerOnAdLeftApplicationEvent);
    // After the handlers above, so that it runs last on these four events.
    e.rewarded.closed.Add(this, &LevelPlayAdsManager::RepairTheLevelPlayBanner);
    e.interstitial.closed.Add(this, &LevelPlayAdsManager::RepairTheLevelPlayBanner);
    e.banner.clicked.Add(this, &LevelPlayAdsManager::RepairTheLevelPlayBanner);
    e.banner.screenDismissed.Add(this, &LevelPlayAdsManager::RepairTheLevelPlayBanner);
}

// ---- full-screen ads ----

bool LevelPlayAdsManager::IsInterstitialLoaded() { return LevelPlayAds::IsInterstitialReady(); }

void LevelPlayAdsManager::ShowInterstitial() {
    if (!LevelPlayAds::IsInterstitialReady()) return;
    // Set only once an ad is known to be ready, since a flag raised without a show would get no
    // close to clear it. The time goes with it, as Update measures the cap from here.
    fullScreenShowing_ = true;
    fullScreenSince_ = engine::Time::realtimeSinceStartup();
    LevelPlayAds::ShowInterstitial();
}

bool LevelPlayAdsManager::IsRewardedLoaded() { return LevelPlayAds::IsRewardedVideoAvailable(); }

void LevelPlayAdsManager::ShowRewarded() {
    if (!LevelPlayAds::IsRewardedVideoAvailable()) return;
    fullScreenShowing_ = true;
    fullScreenSince_ = engine::Time::realtimeSinceStartup();
    LevelPlayAds::ShowRewardedVideo();
}

// Reached after initialisation, a close, a failed show and the cap in Update. A sequence still
// under way is stopped and replaced, so two of them never load side by side.
void LevelPlayAdsManager::LoadAds() {
    if (LoadingCoroutine) StopSequence(LoadingCoroutine);
    LoadingCoroutine = StartSequence(LoadingAds().Named("LevelPlayAdsManager.LoadingAds"));
}

// Resources are unloaded and the timer released first, then both formats are requested after half
// a second. App-open ads are allowed again only at the very end, once the app has settled in the
// foreground; a LoadAds call before that starts the whole wait anew.
engine::Sequence LevelPlayAdsManager::LoadingAds() {
    ClearMemory();
    // Another ad on screen (the other network's, the game's own) keeps the timed interstitial held.
    if (auto* timer = VexAds::VexTimer::Instance(); timer && !VexAds::FullScreenAds::OnScreen()) timer->IsAdPlaying = false;
    co_await engine::Wait(0.5);
    LoadInterstitial();
    LoadRewardedVideo();
    co_await engine::Wait(0.5);
    co_await engine::Until([this] { return foreground_.Settled(); });
    if (auto* calling = AddsCalling::Instance()) calling->CanShowAppOpen = true;
}

void LevelPlayAdsManager::SdkInitializationCompletedEvent() {
    Log("I got SdkInitializationCompletedEvent");
    LoadAds();
}

void LevelPlayAdsManager::ImpressionDataReadyEvent(const engine::sdk::ImpressionData&) {}

void LevelPlayAdsManager::RewardedVideoOnAdOpenedEvent(const AdInfo& adInfo) {
    Log("I got RewardedVideoOnAdOpenedEvent With AdInfo " + adInfo.ToString());
    AddsCalling::OnAdDisplayed(this, true);
}

void LevelPlayAdsManager::RewardedVideoOnAdClosedEvent(const AdInfo& adInfo) {
    Log("I got RewardedVideoOnAdClosedEvent With AdInfo " + adInfo.ToString());
    fullScreenShowing_ = false;
    // The facade lets go of the full-screen state first, so that the reload may release the timer.
    AddsCalling::OnAdClosed(this, true);
    LoadAds();
}

// Loads nothing itself: it records the failure and the time of the next attempt, and Update makes
// the request once that is due.
void LevelPlayAdsManager::LoadFailed(int format) {
    const double wait = retry_[format].Failed(engine::Time::realtimeSinceStartup());
    Log(std::string(format == 0 ? "interstitial" : "rewarded video") + " load failed; asking again in " + std::to_string(static_cast<int>(wait)) + " s");
}

void LevelPlayAdsManager::RewardedVideoOnAdAvailable(const AdInfo& adInfo) {
    // Below zero means that no request is waiting for an answer, which stops the time-out in
    // Update.
    loadAsked_[1] = -1;
    retry_[1].Succeeded();
    Log("I got RewardedVideoOnAdAvailable With AdInfo " + adInfo.ToString());
}

void LevelPlayAdsManager::RewardedVideoOnAdUnavailable() {
    // A refusal is an answer too. If the time stayed set, Update would ask again on the time-out
    // as well as on the back-off.
    loadAsked_[1] = -1;
    Log("I got RewardedVideoOnAdUnavailable");
    // Asked again through the back-off, not at once: an unfilled network would otherwise be asked
    // for ever, and a full reload would also let app-open ads and the timer go while an ad shows.
    LoadFailed(1);
}

void LevelPlayAdsManager::RewardedVideoOnAdShowFailedEvent(const ErrorInfo& error, const AdInfo& adInfo) {
    Log("I got RewardedVideoOnAdShowFailedEvent With Error" + error.ToString() + "And AdInfo " + adInfo.ToString());
    // A failed show is treated as the end of the ad, so the cap in Update does not reload a second
    // time. As with a close, the facade is told before the reload.
    fullScreenShowing_ = false;
    AddsCalling::OnAdDisplayFailed(this, true);
    LoadAds();
}

void LevelPlayAdsManager::RewardedVideoOnAdRewardedEvent(const Placement& placement, const AdInfo& adInfo) {
    Log("I got RewardedVideoOnAdRewardedEvent With Placement" + placement.ToString() + "And AdInfo " + adInfo.ToString());
    // The facade pays the request this network showed, also when the reward comes after the close.
    AddsCalling::ClaimReward(this);
}

void LevelPlayAdsManager::RewardedVideoOnAdClickedEvent(const Placement& placement, const AdInfo& adInfo) {
    Log("I got RewardedVideoOnAdClickedEvent With Placement" + placement.ToString() + "And AdInfo " + adInfo.ToString());
}

void LevelPlayAdsManager::InterstitialOnAdReadyEvent(const AdInfo& adInfo) {
    loadAsked_[0] = -1;
    retry_[0].Succeeded();
    Log("I got InterstitialOnAdReadyEvent With AdInfo " + adInfo.ToString());
}

void LevelPlayAdsManager::InterstitialOnAdLoadFailed(const ErrorInfo& error) {
    loadAsked_[0] = -1;
    Log("I got InterstitialOnAdLoadFailed With Error " + error.ToString());
    LoadFailed(0);
}

void LevelPlayAdsManager::InterstitialOnAdOpenedEvent(const AdInfo& adInfo) {
    Log("I got InterstitialOnAdOpenedEvent With AdInfo " + adInfo.ToString());
    AddsCalling::OnAdDisplayed(this, false);
}

void LevelPlayAdsManager::InterstitialOnAdClickedEvent(const AdInfo& adInfo) {
    Log("I got InterstitialOnAdClickedEvent With AdInfo " + adInfo.ToString());
}

// Only logged, because the opened event has already told the facade that the ad is on screen.
void LevelPlayAdsManager::InterstitialOnAdShowSucceededEvent(const AdInfo& adInfo) {
    Log("I got InterstitialOnAdShowSucceededEvent With AdInfo " + adInfo.ToString());
}

void LevelPlayAdsManager::InterstitialOnAdShowFailedEvent(const ErrorInfo& error, const AdInfo& adInfo) {
    Log("I got InterstitialOnAdShowFailedEvent With Error " + error.ToString() + " And AdInfo " + adInfo.ToString());
    fullScreenShowing_ = false;
    AddsCalling::OnAdDisplayFailed(this, false);
    LoadAds();
}

void LevelPlayAdsManager::InterstitialOnAdClosedEvent(const AdInfo& adInfo) {
    Log("I got InterstitialOnAdClosedEvent With AdInfo " + adInfo.ToString());
    // Ends the cap watch begun in ShowInterstitial; left set, it would trigger a needless reload
    // later.
    fullScreenShowing_ = false;
    AddsCalling::OnAdClosed(this, false);
    LoadAds();
}

// ---- banner ----

void LevelPlayAdsManager::ShowBanner() {
    // Opens a new round, in which MAX counts as untried and can take over if this load fails.
    BannerFailover::BeginRequest(BannerFailover::LevelPlay);
    LayOutBanner();
}

// Leaves the round's marks alone. Calling BeginRequest here would forget that the other network
// had failed, and two unfilled networks would pass the banner back and forth without ever reaching
// the back-off.
void LevelPlayAdsManager::ShowBannerHandedOver() { LayOutBanner(); }

// Takes down what is showing before it loads, through the facade if there is one and otherwise on
// both adapters directly, so that banners of two networks do not overlap.
void LevelPlayAdsManager::LayOutBanner() {
    if (auto* calling = AddsCalling::Instance()) {
        calling->HideBanner();
    } else {
        HideBanner();
        if (auto* max = AppLovinAdsManager::Instance()) max->HideBanner();
    }
    auto* adds = Adds::Instance();
    // Checked after the hide, so that switching the layout to None still removes the current
    // banner.
    if (!adds || adds->Banner == Adds::BannerType::None) return;
    // Must come after the hide, because HideBanner clears the flag, and before the load, because
    // both load callbacks ignore a banner that was not requested.
    bannerRequested_ = true;
    LevelPlayAds::LoadBanner(engine::sdk::BannerSize::Smart, engine::sdk::BannerPosition::TopCenter);
}

void LevelPlayAdsManager::HideBanner() {
    LevelPlayAds::DestroyBanner();
    // A load or failure that arrives after this is dropped by the callbacks, so it brings up no
    // hide button and starts no hand-over.
    bannerRequested_ = false;
    if (BannerFailover::TutorialDone())
        if (auto* buttons = BannerHideHandlers::Instance()) buttons->HideWithFailed(false);
}

void LevelPlayAdsManager::BannerOnAdLoadedEvent(const AdInfo& adInfo) {
    Log("I got BannerOnAdLoadedEvent With AdInfo " + adInfo.ToString());
    // A banner destroyed since it was requested is no longer this adapter's concern.
    if (!bannerRequested_) return;
    isLevelPlayBannerLoaded = true;
    // HandOver may have put an in-house banner in place while no network had filled; both slots it
    // could occupy are emptied now.
    if (auto* registry = InHouseAds::Instance()) {
        registry->HideInHouseAd(IInHouseAds::Slot::TopBanner);
        registry->HideInHouseAd(IInHouseAds::Slot::SmartBanner);
    }
    if (BannerFailover::TutorialDone()) {
        if (auto* buttons = BannerHideHandlers::Instance()) {
            auto* adds = Adds::Instance();
            const bool tablet = adds && adds->isIpad();
            // The button is placed for a banner 320 wide and 90 high on a tablet, or 50 high
            // otherwise, which includes the case where Adds is missing.
            buttons->ShowBannerHideBtn(engine::sdk::MaxAds::GetScreenDensity(), 320.0f, tablet ? 90.0f : 50.0f, true, "", false);
        }
    }
    // Reached only for a banner still wanted, so a late load of a destroyed one does not shorten
    // the back-off.
    BannerFailover::Loaded();
}

void LevelPlayAdsManager::BannerOnAdLoadFailedEvent(const ErrorInfo& error) {
    Log("I got BannerOnAdLoadFailedEvent With Error " + error.ToString());
    // Updated even for a banner no longer requested; the checks below decide only whether the
    // failure is acted on.
    isLevelPlayBannerLoaded = false;
    if (!bannerRequested_) return;
    auto* calling = AddsCalling::Instance();
    if (!calling || !calling->ShowFailOverBanner) return;
    // If the facade asked LevelPlay first, this returns true and MAX gets the banner. If MAX had
    // failed before, it returns false and the retry is already scheduled, so nothing more is to be
    // done here.
    if (BannerFailover::HandOver(BannerFailover::LevelPlay, *this))
        if (auto* max = AppLovinAdsManager::Instance()) max->ShowBannerHandedOver();
    if (BannerFailover::TutorialDone())
        if (auto* buttons = BannerHideHandlers::Instance()) buttons->HideWithFailed(true);
}

void LevelPlayAdsManager::BannerOnAdClickedEvent(const AdInfo& adInfo) {
    Log("I got BannerOnAdClickedEvent With AdInfo " + adInfo.ToString());
    // RepairTheLevelPlayBanner is subscribed to the click as well and runs after this handler, so
    // a clicked banner is destroyed.
    if (auto* calling = AddsCalling::Instance()) calling->RestrictAppOpenOnClickedEvents();
    if (BannerFailover::TutorialDone())
        if (auto* buttons = BannerHideHandlers::Instance()) buttons->HideWithFailed(true);
}

void LevelPlayAdsManager::BannerOnAdScreenPresentedEvent(const AdInfo& adInfo) {
    Log("I got BannerOnAdScreenPresentedEvent With AdInfo " + adInfo.ToString());
}

void LevelPlayAdsManager::BannerOnAdScreenDismissedEvent(const AdInfo& adInfo) {
    Log("I got BannerOnAdScreenDismissedEvent With AdInfo " + adInfo.ToString());
    if (BannerFailover::TutorialDone())
        if (auto* buttons = BannerHideHandlers::Instance()) buttons->HideWithFailed(true);
}

void LevelPlayAdsManager::BannerOnAdLeftApplicationEvent(const AdInfo& adInfo) {
    Log("I got BannerOnAdLeftApplicationEvent With AdInfo " + adInfo.ToString());
}

// Hiding also clears bannerRequested_, so the handler called next starts with no LevelPlay banner
// outstanding. No new banner is requested in this method itself.
void LevelPlayAdsManager::RepairTheLevelPlayBanner(const AdInfo&) {
    HideBanner();
    if (auto* handler = AppstoreHandler::Instance()) handler->ResetBannerAndOrientation();
}

// ---- other operations ----

void LevelPlayAdsManager::OnAplicationPaused(bool isPaused) {
    Log(std::string("OnApplicationPause ") + (isPaused ? "True" : "False"));
    LevelPlayAds::OnApplicationPause(isPaused);
}

void LevelPlayAdsManager::InvokeBannerAgain() {
    // Drops a timed call still pending under this name, so that a direct call is not followed by a
    // second request.
    CancelInvoke("InvokeBannerAgain");
    if (auto* calling = AddsCalling::Instance()) calling->ShowBanner();
}

void LevelPlayAdsManager::Validate_IronSource() { LevelPlayAds::ValidateIntegration(); }

void LevelPlayAdsManager::ClearMemory() { AdsManager::Unload_Resources(); }
