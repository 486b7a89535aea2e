/*
 * Adapts the AppLovin MAX SDK to the game's ad facade. Start runs Init, whose SDK answer
 * subscribes the event handlers and asks for the first interstitial and rewarded ad; from then on
 * the SDK's events drive the work. A full-screen ad goes from load to show to close, and a close
 * or a failed display leads to LoadAds, which frees the timed interstitial and loads again.
 * Banners are created on request, and their failures may pass the request to the LevelPlay
 * adapter. Update watches over what events alone would miss: a close that never comes, a due
 * retry, a load without an answer.
 */
#include "ads/networks/AppLovinAdsManager.h"

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsManager.h"
#include "ads/AppstoreHandler.h"
#include "ads/DeviceTypeChecker.h"
#include "ads/FullScreenAds.h"
#include "ads/InHouseAds.h"
#include "ads/SdkKeyManager.h"
#include "ads/VexTimer.h"
#include "ads/networks/BannerFailover.h"
#include "ads/BannerHideHandlers.h"
#include "ads/networks/LevelPlayAdsManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/sdk/AdTrace.h"
#include "engine/sdk/MaxAds.h"
#include "engine/time/Time.h"

using engine::sdk::BannerPosition;
using engine::sdk::MaxAds;

engine::RunStatic<engine::Ref<AppLovinAdsManager>> AppLovinAdsManager::s_instance;

namespace {
void HideInHouse(IInHouseAds::Slot slot) {
    if (auto* registry = InHouseAds::Instance()) registry->HideInHouseAd(slot);
}
// The timed interstitial's hold is let go only while no full-screen ad (of either network, or
// the game's own) is on screen or about to show.
void ReleaseTimerHold() {
    if (auto* timer = VexAds::VexTimer::Instance(); timer && !VexAds::FullScreenAds::OnScreen()) timer->IsAdPlaying = false;
}
}  // namespace

void AppLovinAdsManager::Awake() {
    // The first live instance keeps the place, and a later one leaves before it can register
    // itself as the Max network.
    if (Instance()) return;
    s_instance = engine::Ref<AppLovinAdsManager>(this);
    AdsNetworks::Set(AdsNetworks::Max, this);
}

void AppLovinAdsManager::Start() { InitializationCoroutine = StartSequence(Init().Named("AppLovinAdsManager.Init")); }

void AppLovinAdsManager::Update() {
    // Real time, so that the cap, the retries and the load watch keep running while game time is
    // slowed or stopped.
    const double now = engine::Time::realtimeSinceStartup();
    // A full-screen ad whose close never came: after the cap it counts as closed, and reloads.
    if (fullScreenShowing_ && now - fullScreenSince_ >= VexAds::FullScreenAds::kCapSeconds) {
        engine::Debug::Log("AppLovin: no close of the full-screen ad after 120 s; reloading");
        fullScreenShowing_ = false;
        LoadAds();
    }
    // In retry_ and loadAsked_, index 0 is the interstitial and index 1 the rewarded ad.
    for (int i = 0; i < 2; ++i) {
        if (retry_[i].Due(now)) {
            retry_[i].Asked();
            engine::sdk::TraceAd(engine::sdk::Network::AppLovin, i == 0 ? engine::sdk::AdFormat::Interstitial : engine::sdk::AdFormat::Rewarded,
                                 engine::sdk::AdEvent::Retry, {{"failures", retry_[i].Failures()}});
            i == 0 ? LoadInterstitial() : LoadRewardedAd();
        }
    }
    for (int i = 0; i < 2; ++i) {
        // A negative entry means that no load is waiting for an answer.
        if (loadAsked_[i] < 0 || now - loadAsked_[i] < kLoadAnswerSeconds) continue;
        engine::Debug::Log(std::string("AppLovin: no answer to the ") + (i == 0 ? "interstitial" : "rewarded") + " load; asking again");
        // Cleared before asking again: the load call sets a new start time, but if an ad is ready
        // by now it returns early, and the entry must then stay negative or this branch would run
        // on every frame.
        loadAsked_[i] = -1;
        i == 0 ? LoadInterstitial() : LoadRewardedAd();
    }
}

void AppLovinAdsManager::OnDestroy() { AdsNetworks::Clear(AdsNetworks::Max, this); }

void AppLovinAdsManager::OnApplicationPause(bool paused) { foreground_.OnPause(paused); }

void AppLovinAdsManager::OnApplicationFocus(bool focus) { foreground_.OnFocus(focus); }

engine::Sequence AppLovinAdsManager::Init() {
    co_await engine::WaitRealtime(3.0);
    // Subscribed ahead of InitialiseSdk, so that the completion report cannot come before its
    // listener.
    MaxAds::Events().initialised.Add(this, &AppLovinAdsManager::OnSdkInitialized);
    auto key = SdkKeyManager::GetSdkObject();
    if (!key) engine::Debug::LogError("AppLovin: no \"ApplovinSdkKey\" resource; initialising without a key");
    // A missing key resource does not stop the start: the SDK is then given an empty key.
    MaxAds::SetSdkKey(key ? key->ApplovinSdkKey : std::string());
    MaxAds::InitialiseSdk();
    Logger("Initializing");
    // LoadingAds reads a set handle as "Init is still running", so it has to be cleared once this
    // sequence is through.
    InitializationCoroutine.Reset();
}

// The two full-screen formats subscribe and load at once. The banner and the medium rectangle only
// subscribe here, since they are created when somebody asks to show them.
void AppLovinAdsManager::OnSdkInitialized() {
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBanner();
    InitializeMREC();
}

void AppLovinAdsManager::InitializeInterstitialAds() {
    auto& e = MaxAds::Events().interstitial;
    e.loaded.Add(this, &AppLovinAdsManager::OnInterstitialLoadedEvent);
    e.loadFailed.Add(this, &AppLovinAdsManager::OnInterstitialLoadFailedEvent);
    e.revenuePaid.Add(this, &AppLovinAdsManager::OnAdRevenuePaidEvent);
    e.displayed.Add(this, &AppLovinAdsManager::OnInterstitialDisplayedEvent);
    e.clicked.Add(this, &AppLovinAdsManager::OnInterstitialClickedEvent);
    e.hidden.Add(this, &AppLovinAdsManager::OnInterstitialHiddenEvent);
    e.displayFailed.Add(this, &AppLovinAdsManager::OnInterstitialAdFailedToDisplayEvent);
    // The load comes after all the subscriptions, so its answer finds every handler in place.
    LoadInterstitial();
}

void AppLovinAdsManager::InitializeRewardedAds() {
    auto& e = MaxAds::Events().rewarded;
    e.loaded.Add(this, &AppLovinAdsManager::OnRewardedAdLoadedEvent);
    e.loadFailed.Add(this, &AppLovinAdsManager::OnRewardedAdLoadFailedEvent);
    e.displayed.Add(this, &AppLovinAdsManager::OnRewardedAdDisplayedEvent);
    e.clicked.Add(this, &AppLovinAdsManager::OnRewardedAdClickedEvent);
    e.revenuePaid.Add(this, &AppLovinAdsManager::OnAdRevenuePaidEvent);
    e.hidden.Add(this, &AppLovinAdsManager::OnRewardedAdHiddenEvent);
    e.displayFailed.Add(this, &AppLovinAdsManager::OnRewardedAdFailedToDisplayEvent);
    e.rewardReceived.Add(this, &AppLovinAdsManager::OnRewardedAdReceivedRewardEvent);
    LoadRewardedAd();
}

void AppLovinAdsManager::InitializeBanner() {
    auto& e = MaxAds::Events().banner;
    e.loaded.Add(this, &AppLovinAdsManager::OnBannerAdLoadedEvent);
    e.loadFailed.Add(this, &AppLovinAdsManager::OnBannerAdLoadFailedEvent);
    e.clicked.Add(this, &AppLovinAdsManager::OnBannerAdClickedEvent);
    e.revenuePaid.Add(this, &AppLovinAdsManager::OnAdRevenuePaidEvent);
}

void AppLovinAdsManager::InitializeMREC() {
    auto& e = MaxAds::Events().mediumRect;
    e.loaded.Add(this, &AppLovinAdsManager::OnMRecAdLoadedEvent);
    e.loadFailed.Add(this, &AppLovinAdsManager::OnMRecAdLoadFailedEvent);
    e.clicked.Add(this, &AppLovinAdsManager::OnMRecAdClickedEvent);
    e.revenuePaid.Add(this, &AppLovinAdsManager::OnAdRevenuePaidEvent);
}

// ---- full-screen ads ----

bool AppLovinAdsManager::IsInterstitialLoaded() { return MaxAds::IsInterstitialReady(AddIds::Get().AppLovinInterstitialId); }

void AppLovinAdsManager::ShowInterstitial() {
    const std::string& unit = AddIds::Get().AppLovinInterstitialId;
    if (!MaxAds::IsInterstitialReady(unit)) return;
    // Flag and start time are set before the SDK call, so that a failure reported from within the
    // call clears them and is not overwritten afterwards. Update measures the cap from this time.
    fullScreenShowing_ = true;
    fullScreenSince_ = engine::Time::realtimeSinceStartup();
    MaxAds::ShowInterstitial(unit);
}

bool AppLovinAdsManager::IsRewardedLoaded() { return MaxAds::IsRewardedReady(AddIds::Get().AppLovinRVId); }

void AppLovinAdsManager::ShowRewarded() {
    const std::string& unit = AddIds::Get().AppLovinRVId;
    if (!MaxAds::IsRewardedReady(unit)) return;
    // Interstitial and rewarded share this flag and time, so one cap check in Update covers both.
    fullScreenShowing_ = true;
    fullScreenSince_ = engine::Time::realtimeSinceStartup();
    MaxAds::ShowRewarded(unit);
}

void AppLovinAdsManager::LoadInterstitial() {
    const std::string& unit = AddIds::Get().AppLovinInterstitialId;
    // An ad that is ready is kept. Returning here also leaves loadAsked_ alone, as no answer will
    // follow.
    if (MaxAds::IsInterstitialReady(unit)) return;
    // Noted before the request, because the answer resets it to -1 and could otherwise be
    // overwritten by a late start time.
    loadAsked_[0] = engine::Time::realtimeSinceStartup();
    MaxAds::LoadInterstitial(unit);
}

void AppLovinAdsManager::LoadRewardedAd() {
    const std::string& unit = AddIds::Get().AppLovinRVId;
    if (MaxAds::IsRewardedReady(unit)) return;
    loadAsked_[1] = engine::Time::realtimeSinceStartup();
    MaxAds::LoadRewarded(unit);
}

// Restarts the reload from its beginning. The older run is stopped first, so two closes in quick
// succession leave one sequence and not two that both load and release the timer.
void AppLovinAdsManager::LoadAds() {
    if (LoadingCoroutine) StopSequence(LoadingCoroutine);
    LoadingCoroutine = StartSequence(LoadingAds().Named("AppLovinAdsManager.LoadingAds"));
}

// The reload after a full-screen ad: it makes sure that the SDK is up, lets the timed interstitial
// go on, asks for whichever format is not ready, and lastly allows app-open ads again once the app
// has settled in the foreground.
engine::Sequence AppLovinAdsManager::LoadingAds() {
    ClearMemory();
    // With Init still under way the check is skipped, so that a second Init is never started
    // beside the first.
    if (!InitializationCoroutine) {
        co_await engine::Wait(0.2);
        // No load is asked for on this path: the restarted Init leads to OnSdkInitialized, which
        // makes the first loads itself.
        if (!MaxAds::IsInitialised()) {
            InitializationCoroutine = StartSequence(Init().Named("AppLovinAdsManager.Init"));
            engine::Debug::Log("MaxSdk Not Initialized ! Restarting Intialization");
            // The attempt that led here has ended; when no full-screen ad is on screen nothing
            // else would let the timed interstitial go on.
            ReleaseTimerHold();
            co_return;
        }
    }
    ReleaseTimerHold();
    co_await engine::Wait(1.0);
    if (!IsInterstitialLoaded()) LoadInterstitial();
    if (!IsRewardedLoaded()) LoadRewardedAd();
    // Counted in real time from the last return to the foreground: an app that came back at 10.0 s
    // passes at 10.5 s, and another pause in between starts the count again.
    co_await engine::Until([this] { return foreground_.Settled(); });
    if (auto* calling = AddsCalling::Instance()) calling->CanShowAppOpen = true;
}

// Notes the failure and logs the wait that retry_ hands back; the new request itself is made by
// Update when the retry falls due. The format is the array index, 0 or 1. The log shows whole
// seconds, so a wait of 2.5 would read as 2.
void AppLovinAdsManager::LoadFailed(int format) {
    const double wait = retry_[format].Failed(engine::Time::realtimeSinceStartup());
    engine::Debug::Log(std::string("AppLovin: ") + (format == 0 ? "interstitial" : "rewarded") + " load failed; asking again in " +
                       std::to_string(static_cast<int>(wait)) + " s");
}

void AppLovinAdsManager::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
    // Success and failure both end the wait for an answer. If a failure left the entry set, Update
    // could ask once for the silence and once more for the retry.
    loadAsked_[0] = -1;
    retry_[0].Succeeded();
    engine::Debug::Log("Loaded Inter");
}

void AppLovinAdsManager::OnInterstitialLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    loadAsked_[0] = -1;
    engine::Debug::Log(errorInfo.ToString());
    LoadFailed(0);
}

void AppLovinAdsManager::OnAdRevenuePaidEvent(const std::string&, const AdInfo&) {}

void AppLovinAdsManager::OnInterstitialDisplayedEvent(const std::string&, const AdInfo&) {
    MaxBannerHelper();
    // The second argument tells the facade which kind of ad it was: false for the interstitial,
    // true for the rewarded one.
    AddsCalling::OnAdDisplayed(this, false);
}

void AppLovinAdsManager::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {}

void AppLovinAdsManager::OnInterstitialHiddenEvent(const std::string&, const AdInfo&) {
    fullScreenShowing_ = false;
    // The facade lets go of the full-screen state first, so that the reload may release the timer.
    AddsCalling::OnAdClosed(this, false);
    LoadAds();
}

// A display that fails is treated like a close: the flag is dropped, the facade is told and a
// reload starts. Without the reload this adapter would neither release the timer's hold nor
// replace the ad.
void AppLovinAdsManager::OnInterstitialAdFailedToDisplayEvent(const std::string&, const ErrorInfo& errorInfo, const AdInfo&) {
    engine::Debug::Log(errorInfo.ToString());
    fullScreenShowing_ = false;
    AddsCalling::OnAdDisplayFailed(this, false);
    LoadAds();
}

void AppLovinAdsManager::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
    loadAsked_[1] = -1;
    retry_[1].Succeeded();
    engine::Debug::Log("Loaded Rewarded");
}

void AppLovinAdsManager::OnRewardedAdLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    loadAsked_[1] = -1;
    engine::Debug::Log(errorInfo.ToString());
    LoadFailed(1);
}

void AppLovinAdsManager::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
    MaxBannerHelper();
    AddsCalling::OnAdDisplayed(this, true);
}

void AppLovinAdsManager::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}

void AppLovinAdsManager::OnRewardedAdHiddenEvent(const std::string&, const AdInfo&) {
    // Same order as for the interstitial: own flag, then the facade, then the reload. The reward
    // is not paid here but in its own event.
    fullScreenShowing_ = false;
    AddsCalling::OnAdClosed(this, true);
    LoadAds();
}

void AppLovinAdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const ErrorInfo& errorInfo, const AdInfo&) {
    engine::Debug::Log(errorInfo.ToString());
    fullScreenShowing_ = false;
    AddsCalling::OnAdDisplayFailed(this, true);
    LoadAds();
}

void AppLovinAdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const engine::sdk::Reward&, const AdInfo&) {
    // The facade pays the request this network showed, also when the reward comes after the close.
    AddsCalling::ClaimReward(this);
}

// ---- banners ----

float AppLovinAdsManager::BannerWidth() const {
    // Used both to size a banner and to ask for the adaptive height in OnBannerAdLoadedEvent, so
    // the hide button is laid out for the width the banner was given.
    return DeviceTypeChecker::GetDeviceType() == DeviceTypeChecker::ENUM_Device_Type::Tablet ? 468.0f : 320.0f;
}

bool AppLovinAdsManager::IsCreated(const std::string& adUnitId) const {
    // Free slots hold an empty string, so without the first test an empty id would match a free
    // slot and count as created.
    return !adUnitId.empty() && (createdBanners_[0] == adUnitId || createdBanners_[1] == adUnitId);
}

void AppLovinAdsManager::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    // A banner just made is believed loaded until its unit reports a failure, so that a failure of an
    // earlier layout never counts as one of this layout's halves.
    const auto& ids = AddIds::Get();
    if (adUnitId == ids.AppLovinBannerId) FirstBanner = true;
    if (adUnitId == ids.AppLovinBanner2Id) SecondBanner = true;
    MaxAds::CreateBanner(adUnitId, position);
    MaxAds::SetBannerWidth(adUnitId, BannerWidth());
    MaxAds::ShowBanner(adUnitId);
    // Remembers the id for IsCreated and HideBanner. The first free slot is used: with A in slot
    // 0, B goes to slot 1, and creating A again adds nothing.
    if (!IsCreated(adUnitId)) (createdBanners_[0].empty() ? createdBanners_[0] : createdBanners_[1]) = adUnitId;
}

// Opens a new request with BannerFailover. A hand-over from the other network skips this step,
// because it continues the request that is already running.
void AppLovinAdsManager::ShowBanner() {
    BannerFailover::BeginRequest(BannerFailover::Max);
    LayOutBanner(false);
}

void AppLovinAdsManager::ShowBannerHandedOver() { LayOutBanner(true); }

// Clears what is on screen, then picks the layout from the settings. TopBanner means one centred
// banner whatever smartType says, None leaves the screen empty, and SmartBanner follows smartType.
void AppLovinAdsManager::LayOutBanner(bool handedOver) {
    if (auto* calling = AddsCalling::Instance()) {
        calling->HideBanner();
    } else {
        // Without the facade this adapter has to clear both networks itself, or a LevelPlay banner
        // could stay under the new one.
        HideBanner();
        if (auto* levelPlay = LevelPlayAdsManager::Instance()) levelPlay->HideBanner();
    }
    auto* adds = Adds::Instance();
    if (!adds) return;
    switch (adds->Banner) {
        case Adds::BannerType::TopBanner: CreateSmartSingleBanner(); return;
        case Adds::BannerType::None: return;
        case Adds::BannerType::SmartBanner: break;
    }
    switch (adds->smartType) {
        case Adds::SmartType::Single: CreateSmartSingleBanner(); return;
        case Adds::SmartType::Dual: CreateDualBanner(); return;
        case Adds::SmartType::Hybrid: break;
    }
    hybridValue = engine::Random::Range(0, 2);
    // The draw replaces Hybrid in the settings, so the second pass below finds a definite type and
    // the recursion ends. Later requests keep this type until something sets Hybrid again. A draw
    // of 1 gives Dual and is reported as "BannerType 2"; otherwise it is Single and "BannerType
    // 1".
    adds->smartType = hybridValue == 1 ? Adds::SmartType::Dual : Adds::SmartType::Single;
    if (handedOver) {
        // A hand-over stays with this network: the facade would route back to the one that failed.
        LayOutBanner(true);
    } else if (auto* calling = AddsCalling::Instance()) {
        calling->ShowBanner();
    }
    AdsManager::Analytics(std::string("BannerType ") + (hybridValue == 1 ? "2" : "1"));
}

void AppLovinAdsManager::CreateSmartSingleBanner() { CreateBanner(AddIds::Get().AppLovinBannerId, BannerPosition::TopCenter); }

void AppLovinAdsManager::CreateDualBanner() {
    CreateBanner(AddIds::Get().AppLovinBannerId, BannerPosition::TopLeft);
    CreateBanner(AddIds::Get().AppLovinBanner2Id, BannerPosition::TopRight);
}

// Lays the left half alone. Unlike ShowBanner it hides nothing first, so a right half that is
// already up stays.
void AppLovinAdsManager::CreateLeftBanner() {
    BannerFailover::BeginRequest(BannerFailover::Max);
    CreateBanner(AddIds::Get().AppLovinBannerId, BannerPosition::TopLeft);
}

void AppLovinAdsManager::CreateRightBanner() {
    BannerFailover::BeginRequest(BannerFailover::Max);
    CreateBanner(AddIds::Get().AppLovinBanner2Id, BannerPosition::TopRight);
}

// Removes both configured banners and those still remembered under older ids, then frees the
// hide-button slots once the tutorial is done.
void AppLovinAdsManager::HideBanner() {
    const auto& ids = AddIds::Get();
    MaxAds::DestroyBanner(ids.AppLovinBannerId);
    MaxAds::DestroyBanner(ids.AppLovinBanner2Id);
    // A banner created under an id that a download has replaced since would stay on screen for good.
    for (auto& unit : createdBanners_) {
        if (!unit.empty() && unit != ids.AppLovinBannerId && unit != ids.AppLovinBanner2Id) MaxAds::DestroyBanner(unit);
        // With the slots empty IsCreated answers false, so a load or failure report that arrives
        // late for these units is ignored.
        unit.clear();
    }
    if (BannerFailover::TutorialDone()) {
        if (auto* buttons = BannerHideHandlers::Instance()) {
            buttons->HideWithFailed(ids.AppLovinBannerId, false);
            buttons->HideWithFailed(ids.AppLovinBanner2Id, false);
        }
    }
}

// Takes down one unit and forgets it; the other half of a dual layout keeps its slot and goes on
// receiving its events.
void AppLovinAdsManager::HideBanner(const std::string& Id) {
    MaxAds::DestroyBanner(Id);
    for (auto& unit : createdBanners_)
        if (unit == Id) unit.clear();
}

void AppLovinAdsManager::OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo&) {
    // A banner destroyed since it was requested is no longer this adapter's concern.
    if (!IsCreated(adUnitId)) return;
    engine::Debug::Log("Loaded Banner");
    HideInHouse(IInHouseAds::Slot::TopBanner);
    HideInHouse(IInHouseAds::Slot::SmartBanner);
    if (BannerFailover::TutorialDone()) {
        if (auto* buttons = BannerHideHandlers::Instance()) {
            auto* adds = Adds::Instance();
            // A TopBanner layout is a single banner even when smartType still says Dual, so both
            // settings have to be looked at.
            const bool dual = adds && adds->Banner != Adds::BannerType::TopBanner && adds->smartType == Adds::SmartType::Dual;
            buttons->ShowBannerHideBtn(MaxAds::GetScreenDensity(), MaxAds::GetBannerLayout(adUnitId).width,
                                       MaxAds::GetAdaptiveBannerHeight(BannerWidth()), false, adUnitId, dual);
        }
    }
    // Called for its effect of marking this half as loaded; the result is not needed here.
    IsBothBannerLoaded(adUnitId);
    BannerFailover::Loaded();
}

bool AppLovinAdsManager::IsBothBannerLoaded(const std::string& adUnitId) {
    const auto& ids = AddIds::Get();
    if (adUnitId == ids.AppLovinBannerId) FirstBanner = true;
    if (adUnitId == ids.AppLovinBanner2Id) SecondBanner = true;
    return FirstBanner && SecondBanner;
}

// Marks the failed half and tells whether both are now down. In a dual layout both flags start
// true: a failure of the first gives false and true, so the answer is no; when the second fails
// too, the answer is yes. A half that loads in between sets its flag back to true.
bool AppLovinAdsManager::IsBothBannerNotLoaded(const std::string& adUnitId) {
    const auto& ids = AddIds::Get();
    if (adUnitId == ids.AppLovinBannerId) FirstBanner = false;
    if (adUnitId == ids.AppLovinBanner2Id) SecondBanner = false;
    return !FirstBanner && !SecondBanner;
}

void AppLovinAdsManager::OnBannerAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& errorInfo) {
    engine::Debug::Log(errorInfo.ToString());
    if (!IsCreated(adUnitId)) return;
    auto* calling = AddsCalling::Instance();
    // With fail-over switched off, or no facade, a failed banner is logged and the layout is left
    // as it is.
    if (calling && calling->ShowFailOverBanner) HandleBannerFail(adUnitId);
}

void AppLovinAdsManager::HandleBannerFail(const std::string& adUnitId) {
    auto* adds = Adds::Instance();
    const bool smart = adds && adds->Banner == Adds::BannerType::SmartBanner;
    bool handOver = false;
    // One banner has no second half to wait for, so its first failure asks for a hand-over.
    // Missing settings are treated the same way.
    if (!smart || adds->smartType == Adds::SmartType::Single) {
        handOver = true;
    } else if (adds->smartType == Adds::SmartType::Dual) {
        // While one half of the dual layout stands, a failed half is left empty.
        if (IsBothBannerNotLoaded(adUnitId)) {
            // Clears both ids before the other network lays its banners, so late events of these
            // units no longer reach the handlers.
            HideBanner();
            handOver = true;
        }
    }
    // The hide-button slot is released before a hand-over can lay a new one.
    if (BannerFailover::TutorialDone())
        if (auto* buttons = BannerHideHandlers::Instance()) buttons->HideWithFailed(adUnitId, true);
    // BannerFailover has the last word: the LevelPlay adapter lays its banner only if HandOver
    // agrees.
    if (handOver && BannerFailover::HandOver(BannerFailover::Max, *this))
        if (auto* levelPlay = LevelPlayAdsManager::Instance()) levelPlay->ShowBannerHandedOver();
}

void AppLovinAdsManager::OnBannerAdClickedEvent(const std::string&, const AdInfo&) {
    if (auto* calling = AddsCalling::Instance()) calling->RestrictAppOpenOnClickedEvents();
    MaxBannerHelper();
}

// ---- native banner ----

void AppLovinAdsManager::ShowNativeBanner() {
    if (!MaxAds::IsInitialised()) return;
    if (auto* calling = AddsCalling::Instance()) {
        calling->HideNativeBanner();
    } else {
        HideNativeBanner();
        HideInHouse(IInHouseAds::Slot::Native);
    }
    const std::string& unit = AddIds::Get().AppLovinNativeBannerId;
    // A medium rectangle made under an id that a download has replaced since is not reused.
    if (!nativeUnit_.empty() && nativeUnit_ != unit) {
        MaxAds::DestroyMediumRect(nativeUnit_);
        nativeUnit_.clear();
        IsNativeBannerLoaded = false;
    }
    // A rectangle that has loaded is shown again as it is. Until a load has been reported, each
    // request creates it anew.
    if (!IsNativeBannerLoaded) {
        const bool tablet = DeviceTypeChecker::GetDeviceType() == DeviceTypeChecker::ENUM_Device_Type::Tablet;
        MaxAds::CreateMediumRect(unit, tablet ? BannerPosition::CenterLeft : BannerPosition::BottomLeft);
        MaxAds::SetMediumRectWidth(unit, 500.0f);
        nativeUnit_ = unit;
    }
    MaxAds::ShowMediumRect(unit);
    // True at once only for a reused rectangle; for a new one the flag waits for
    // OnMRecAdLoadedEvent.
    IsNativeBannerShowing = IsNativeBannerLoaded;
}

// Hides without destroying: IsNativeBannerLoaded and nativeUnit_ keep their values, which lets the
// next ShowNativeBanner reuse the rectangle. One made under an older id is hidden as well.
void AppLovinAdsManager::HideNativeBanner() {
    IsNativeBannerShowing = false;
    const std::string& unit = AddIds::Get().AppLovinNativeBannerId;
    MaxAds::HideMediumRect(unit);
    if (!nativeUnit_.empty() && nativeUnit_ != unit) MaxAds::HideMediumRect(nativeUnit_);
}

void AppLovinAdsManager::OnMRecAdLoadedEvent(const std::string& adUnitId, const AdInfo&) {
    // A medium rectangle destroyed since it was made is no longer this adapter's concern.
    if (!nativeUnit_.empty() && adUnitId != nativeUnit_) return;
    Logger("Loaded MREC");
    IsNativeBannerLoaded = IsNativeBannerShowing = true;
    HideInHouse(IInHouseAds::Slot::Native);
    auto* calling = AddsCalling::Instance();
    // The load may finish after the screen that wanted the ad has gone. The rectangle is then
    // hidden at once but stays loaded for the next request; a missing facade counts as not wanted.
    if (!calling || !calling->CanShowNativeAd) HideNativeBanner();
}

void AppLovinAdsManager::OnMRecAdLoadFailedEvent(const std::string&, const ErrorInfo& errorInfo) {
    engine::Debug::Log(errorInfo.ToString());
    // Dropping the loaded flag makes the next ShowNativeBanner create the rectangle again.
    IsNativeBannerLoaded = IsNativeBannerShowing = false;
    auto* calling = AddsCalling::Instance();
    // The in-house ad steps in only if native fail-over is on and a native ad is still wanted at
    // this moment.
    if (calling && calling->ShowFailOverNativeBanner && calling->CanShowNativeAd) calling->ShowNativeInhouseAd();
}

void AppLovinAdsManager::OnMRecAdClickedEvent(const std::string&, const AdInfo&) {
    if (auto* calling = AddsCalling::Instance()) calling->RestrictAppOpenOnClickedEvents();
    MaxBannerHelper();
}

// ---- helpers ----

void AppLovinAdsManager::MaxBannerHelper() { AppstoreHandler::Instance(); }

void AppLovinAdsManager::OpenDebugger() { MaxAds::ShowMediationDebugger(); }

void AppLovinAdsManager::ClearMemory() { AdsManager::Unload_Resources(); }

void AppLovinAdsManager::Logger(const std::string& str) {
    // Progress notes pass through this switch, whereas load and display errors go straight to the
    // log and appear even with ShowDebug off.
    if (ShowDebug) engine::Debug::Log(str);
}
