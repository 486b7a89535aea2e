#include "ads/AddsCalling.h"

#include <optional>

#include "ads/AdLoadingPrompt.h"
#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/BannerHideHandlers.h"
#include "ads/FullScreenAds.h"
#include "ads/AdsManager.h"
#include "ads/InHouseAds.h"
#include "ads/PopupView.h"
#include "ads/VexTimer.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/services/Application.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/time/Time.h"

engine::RunStatic<engine::Ref<AddsCalling>> AddsCalling::s_instance;
engine::RunStatic<engine::Signal<bool>> AddsCalling::s_onGamePaused;
engine::RunStatic<int> AddsCalling::s_callCount{0};
const std::string AddsCalling::TestAppId = "ca-app-pub-3940256099942544~3347511713";

namespace {
using Slot = IInHouseAds::Slot;

// The time scale held by loading panels: shared by every panel of the run, so that overlapping
// panels restore the scale the first one found, and a panel stopped mid-wait still lets go.
struct TimeHold {
    int holds = 0;
    float saved = 1;
};
engine::RunStatic<TimeHold> s_timeHold;

// App-open ads wait this long after a full-screen ad closed: the pause / focus notifications that
// some networks send on close must not bring one up over it.
constexpr double kAfterCloseSeconds = 1.0;
// A reward reported by a network this long after its rewarded ad closed still pays that ad's
// request when the player has asked for another video since (the SDKs promise no order between
// the reward and the close callbacks).
constexpr double kLateRewardSeconds = 3.0;

// When the last network full-screen ad closed (real time).
engine::RunStatic<double> s_lastClose{-1e9};

using VexAds::FullScreenAds;
const void* Owner(const IAdsInterface* network) { return static_cast<const void*>(network); }

double Now() { return engine::Time::realtimeSinceStartup(); }

void ShowSlot(Slot s) {
    if (auto* ih = InHouseAds::Instance()) ih->ShowInHouseAd(s);
}
void HideSlot(Slot s) {
    if (auto* ih = InHouseAds::Instance()) ih->HideInHouseAd(s);
}
bool SlotShowing(Slot s) {
    auto* ih = InHouseAds::Instance();
    return ih && ih->IsShowing(s);
}

// An interstitial or rewarded request is dropped while a full-screen ad is on screen, except over
// the in-house app-open ad: that one gives way (it is hidden before the network's ad shows).
bool Dropped(const char* format) {
    if (FullScreenAds::Reason() == "in_house_app_open") return false;
    return FullScreenAds::DropIfOnScreen(format);
}

// Overlapping holds with a game scale of 0.5: the first saves 0.5 and sets 0, the second only
// raises the count to 2. The first release leaves 0, the last restores 0.5.
void TakeTime() {
    auto& h = s_timeHold.Get();
    if (h.holds++ == 0) {
        h.saved = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
    }
}
void ReleaseTime() {
    auto& h = s_timeHold.Get();
    if (h.holds == 0) return;
    // A scale that someone set to 1 during the hold is left alone.
    if (--h.holds == 0 && engine::Time::timeScale() != 1.0f) engine::Time::SetTimeScale(h.saved);
}

// Lets go of a loading panel's hold and panel on every way out of its sequence.
struct PanelGuard {
    bool timeHeld = false;
    engine::Ref<engine::GameObject> panel;
    FullScreenAds::Token hold = 0;
    void Release() {
        FullScreenAds::End(hold);
        hold = 0;
        if (auto* p = panel.Get()) p->SetActive(false);
        panel = {};
        if (timeHeld && engine::Runtime::CurrentOrNull()) ReleaseTime();
        timeHeld = false;
    }
    ~PanelGuard() {
        if (engine::Runtime::CurrentOrNull()) Release();
    }
};
}  // namespace

void AddsCalling::Awake() {
    // A later instance is left alive but unregistered; OnDestroy frees the place for the next
    // Awake.
    if (!s_instance.Get()) s_instance = engine::Ref<AddsCalling>(this);
}

void AddsCalling::OnDestroy() {
    if (s_instance.Get().Get() == this) s_instance = engine::Ref<AddsCalling>();
}

void AddsCalling::OnApplicationPause(bool isPaused) {
    if (!isPaused) ShowGamePausedAppOpen();
    auto& signal = onGamePaused();
    if (!signal.Empty()) signal.InvokeGuarded("AddsCalling.onGamePaused", isPaused);
}

IAdsAdapter* AddsCalling::Max() { return AdsNetworks::Get(AdsNetworks::Max); }
IAdsAdapter* AddsCalling::LevelPlay() { return AdsNetworks::Get(AdsNetworks::IronSource); }

bool AddsCalling::ActiveSceneIsFirst() {
    auto* rt = engine::Runtime::CurrentOrNull();
    // With no runtime this counts as the first scene, which keeps app-open ads and the native
    // rating away.
    return !rt || rt->Scenes().ActiveScene().BuildIndex() == 0;
}

// ---- eligibility and order ----

bool AddsCalling::NoAdsPurchased() {
    auto* adds = Adds::Instance();
    if (adds && adds->DisableAds == Adds::Status::Yes) return true;
    if (engine::PlayerPrefs::GetInt("SubscriptionOffer") != 0) return true;
    return engine::PlayerPrefs::GetInt("adspur") != 0;
}

// Call this once per request, because asking changes the counters. With AdsMissCount 1, the first
// request is refused and lowers it to 0; the second stores Show_Ads and goes on. At P50 the
// requests that get this far pass in turn: count 1 yes, 2 no, 3 yes.
bool AddsCalling::CanShowInterstitialAd() {
    if (NoAdsPurchased()) return false;
    if (engine::PlayerPrefs::GetInt("Show_Ads") == 0) {
        auto& ids = AddIds::Get();
        if (ids.AdsMissCount != 0) {
            --ids.AdsMissCount;
            return false;
        }
        engine::PlayerPrefs::SetInt("Show_Ads", 1);
    }
    auto* adds = Adds::Instance();
    if (!adds || adds->Ads != Adds::AdsPercentage::P50) return true;
    int& count = s_callCount.Get();
    ++count;
    return count % 2 == 1;
}

// Runs before each attempt and again after a display failure, so a changed preference or adapter
// counts at once. Either pointer may be null, which TryNetworks skips. Without Adds, LevelPlay
// goes first.
void AddsCalling::AssignAdNetwork() {
    auto* adds = Adds::Instance();
    if (adds && adds->PrefKey == Adds::AdPrefKey::Max) {
        FirstAdNetwork = Max();
        SecondAdNetwork = LevelPlay();
    } else {
        FirstAdNetwork = LevelPlay();
        SecondAdNetwork = Max();
    }
}

// ---- full-screen ads ----

void AddsCalling::ShowAds() {
    auto* timer = VexAds::VexTimer::Instance();
    if (timer && timer->IsInCoolDown) {
        AdsManager::Analytics("Ad_Skiped_Due_To_Timer_Ad");
        return;
    }
    if (Dropped("interstitial")) return;
    if (CanShowInterstitialAd() && !InterstitialAds("ad_impression", "ad_impression_no_fill")) AdAnalytics("ad_impression_no_fill");
}

void AddsCalling::ShowAdsWithADLoading(float time, bool ConsiderTime) {
    lastLoadingRequest_ = nextId_++;
    StartSequence(AdLoadingSequence(time, ConsiderTime, lastLoadingRequest_).Named("AddsCalling.ShowAdsWithADLoading"));
}

bool AddsCalling::StillEligibleAfterWait(const char* format, std::uint64_t request) {
    if (NoAdsPurchased()) {
        engine::Debug::Log(std::string("Deferred ") + format + " dropped: ads are off");
        return false;
    }
    // The cooldown a timed interstitial started for this very request does not hold it back.
    auto* timer = VexAds::VexTimer::Instance();
    if (timer && timer->IsInCoolDown && (request == 0 || timer->CoolDownRequest() != request)) {
        AdsManager::Analytics("Ad_Skiped_Due_To_Timer_Ad");
        return false;
    }
    return !Dropped(format);
}

engine::Sequence AddsCalling::AdLoadingSequence(float time, bool ConsiderTime, std::uint64_t request) {
    auto* timer = VexAds::VexTimer::Instance();
    if (timer && timer->IsInCoolDown) {
        AdsManager::Analytics("Ad_Skiped_Due_To_Timer_Ad");
        co_return;
    }
    if (Dropped("interstitial")) co_return;
    if (!CanShowInterstitialAd()) co_return;
    PanelGuard guard;
    // The panel is the first part of the full-screen ad: nothing else may show behind it.
    if (FullScreenAds::Reason() == "in_house_app_open") HideSlot(Slot::Big);
    guard.hold = FullScreenAds::Begin("loading_panel");
    if (ConsiderTime) {
        StopTheTime();
        guard.timeHeld = true;
    }
    if (auto* prompt = AdLoadingPrompt::Instance()) {
        if (auto* panel = prompt->Panel.Get()) {
            panel->SetActive(true);
            guard.panel = prompt->Panel;
        }
    }
    co_await engine::WaitRealtime(time);
    // The panel lets go of the state, and every rule is asked again: the player may have bought
    // the no-ads option, or something else may have come up, while it showed.
    FullScreenAds::End(guard.hold);
    guard.hold = 0;
    if (StillEligibleAfterWait("interstitial", request) && !InterstitialAds("ad_impression", "ad_impression_no_fill")) AdAnalytics("ad_impression_no_fill");
    guard.Release();
}

void AddsCalling::ShowInAppsAdds() {
    if (NoAdsPurchased() || Dropped("interstitial")) return;
    InterstitialAds(nullptr, nullptr);
}

bool AddsCalling::ShowOn(IAdsInterface* network, Format format) {
    attempt_.network = network;
    attempt_.open = true;
    attempt_.displayed = false;
    FullScreenAds::Begin(format == Format::Rewarded ? "rewarded" : format == Format::AppOpen ? "app_open" : "interstitial", Owner(network));
    if (format == Format::Rewarded) {
        // Once this network shows a newer video, its reports are that video's.
        if (closed_.network == network) closed_ = RewardRequest{};
        reward_.network = network;
        network->ShowRewarded();
    } else {
        network->ShowInterstitial();
    }
    return true;
}

// True when a show call was made (a display failure reported during it has then been handled).
// Networks are told apart by identity, so a late report finds the adapters as they are now.
bool AddsCalling::TryNetworks(Format format) {
    // Networks found not ready are marked as tried as well, so one attempt asks each adapter once
    // at most. If LevelPlay is not loaded and Max then fails to display, the next call skips both
    // and returns false.
    auto ready = [&](IAdsInterface* n) { return format == Format::Rewarded ? n->IsRewardedLoaded() : n->IsInterstitialLoaded(); };
    for (IAdsInterface* n : {FirstAdNetwork, SecondAdNetwork}) {
        if (!n || n == attempt_.tried[0] || n == attempt_.tried[1]) continue;
        (attempt_.tried[0] ? attempt_.tried[1] : attempt_.tried[0]) = n;
        if (ready(n)) return ShowOn(n, format);
    }
    return false;
}

// While inCall is set, a display failure leaves the logging to this method's caller; afterwards
// OnAdDisplayFailed logs the outcome itself.
bool AddsCalling::RunAttempt(Format format, const char* shownEvent, const char* noFillEvent) {
    attempt_ = Attempt{format, nextId_++};
    attempt_.shownEvent = shownEvent;
    attempt_.noFillEvent = noFillEvent;
    attempt_.inCall = true;
    if (!TryNetworks(format)) NoFill(format);
    attempt_.inCall = false;
    // Read from attempt_, as a failure inside the call may have moved it on: LevelPlay failing and
    // Max taking over gives true, both failing gives false.
    return attempt_.network != nullptr;
}

// Clearing network makes RunAttempt report false. An app-open attempt falls back to the Big slot
// or the rating prompt; the other formats fall back to an in-house ad.
void AddsCalling::NoFill(Format format) {
    attempt_.open = false;
    attempt_.network = nullptr;
    if (format == Format::AppOpen) {
        if (auto* m = Max()) m->LoadAds();
        if (auto* l = LevelPlay()) l->LoadAds();
        auto* adds = Adds::Instance();
        if (!adds || adds->DisableInhouse == Adds::Status::No) {
            ShowSlot(Slot::Big);
        } else if (!ActiveSceneIsFirst()) {
            ShowNativeRating();
        }
        return;
    }
    if (auto* l = LevelPlay()) l->LoadAds();
    if (auto* m = Max()) m->LoadAds();
    // With no video to show, the reward is granted anyway.
    if (format == Format::Rewarded) PayReward(reward_);
    InHouseAds();
}

bool AddsCalling::InterstitialAds(const char* shownEvent, const char* noFillEvent) {
    // This has to come before the attempt: an in-house ad shown in NoFill sets CanShowAppOpen
    // again, and a later restriction would undo that.
    RestrictAppOpen();
    AssignAdNetwork();
    const bool shown = RunAttempt(Format::Interstitial, shownEvent, noFillEvent);
    TimerAdPause();
    return shown;
}

void AddsCalling::InHouseAds() {
    if (InhouseDisabled()) return;
    // Banners come down and the event is sent only for an in-house ad that is really shown.
    auto* ih = InHouseAds::Instance();
    if (ih && ih->ShowInHouseAd(Slot::InHouseAd)) {
        HideBanner();
        AdsManager::Analytics("Inhouse_Ad_Shown");
        CanShowAppOpen = true;
    }
}

void AddsCalling::TimerAdPause() {
    if (auto* timer = VexAds::VexTimer::Instance()) {
        timer->IsAdPlaying = true;
        timer->ResetTimer();
    }
}

void AddsCalling::ShowRewardedAds(Callback m_Reward) {
    if (Dropped("rewarded")) return;
    // Each request is its own: an earlier request left unpaid by an early close is dropped here, and
    // a request without a reward gets none.
    if (reward_.live && !reward_.paid && reward_.closed && reward_.network) closed_ = std::move(reward_);
    reward_ = RewardRequest{nextId_++, std::move(m_Reward), nullptr, false, true};
    if (!RewardedAds()) AdAnalytics("ad_reward_no_fill");
}

bool AddsCalling::RewardedAds() {
    RestrictAppOpen();
    AssignAdNetwork();
    const bool shown = RunAttempt(Format::Rewarded, nullptr, "ad_reward_no_fill");
    TimerAdPause();
    return shown;
}

void AddsCalling::PayReward(RewardRequest& r, bool fromNetwork) {
    if (!r.live || r.paid) return;
    r.paid = true;
    // A reward the network granted is one the player watched for.
    if (fromNetwork) AdAnalytics("ad_reward");
    Callback reward = std::move(r.reward);
    r.reward = nullptr;
    if (!reward) return;
    try {
        reward();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Reward callback failed: ") + e.what());
    }
}

void AddsCalling::ClaimReward(IAdsInterface* from) {
    auto* self = Instance();
    if (!self) return;
    auto& r = self->reward_;
    // A reward that comes soon after its ad closed belongs to that ad when the newer request cannot
    // own it (paid already, or shown on the other network).
    auto& c = self->closed_;
    const bool currentOwns = r.live && !r.paid && r.network == from;
    if (from && !currentOwns && c.live && !c.paid && c.network == from && Now() - c.closedAt <= kLateRewardSeconds) {
        self->PayReward(c, true);
        return;
    }
    if (!r.live || r.paid) return;
    // A reward belongs to the request the reporting network showed; another network's report
    // (or a report with no show behind it) pays nothing.
    if (from && r.network != from) return;
    if (!from && !r.network) return;
    self->PayReward(r, true);
}

void AddsCalling::ClaimReward() { ClaimReward(nullptr); }

bool AddsCalling::HasPendingReward() const { return reward_.live && !reward_.paid && static_cast<bool>(reward_.reward); }

void AddsCalling::OnAdDisplayed(IAdsInterface* from, bool rewarded) {
    (void)rewarded;
    auto* self = Instance();
    if (!self || self->attempt_.network != from || self->attempt_.displayed) return;
    self->attempt_.displayed = true;
    // One impression per ad seen: a show that failed and fell through logs only the one displayed.
    if (self->attempt_.shownEvent) self->AdAnalytics(self->attempt_.shownEvent);
}

void AddsCalling::OnAdDisplayFailed(IAdsInterface* from, bool rewarded) {
    auto* self = Instance();
    if (!self) return;
    Attempt& a = self->attempt_;
    const bool matches = a.open && a.network == from && (a.format == Format::Rewarded) == rewarded;
    FullScreenAds::EndOwnedBy(Owner(from));
    if (!matches) return;
    a.open = false;
    a.network = nullptr;
    self->AdAnalytics(rewarded ? "ad_reward_display_failed" : "ad_impression_display_failed");
    const Format format = a.format;
    if (format == Format::Rewarded) self->reward_.network = nullptr;
    // The other network gets its turn, then the path of no fill; an app-open ad stays one.
    self->AssignAdNetwork();
    std::optional<engine::sdk::AppOpenShow> appOpen;
    if (format == Format::AppOpen) appOpen.emplace();
    if (!self->TryNetworks(format)) self->NoFill(format);
    appOpen.reset();
    // A failure reported after the show call returned: the request's outcome is logged here.
    if (!a.inCall && !a.network && a.noFillEvent) self->AdAnalytics(a.noFillEvent);
}

void AddsCalling::OnAdClosed(IAdsInterface* from, bool rewarded) {
    FullScreenAds::EndOwnedBy(Owner(from));
    s_lastClose = Now();
    auto* self = Instance();
    if (!self) return;
    if (rewarded && self->reward_.live && self->reward_.network == from && !self->reward_.closed) {
        self->reward_.closed = true;
        self->reward_.closedAt = Now();
    }
    if (self->attempt_.network != from) return;
    self->attempt_.open = false;
}

// ---- app-open ads ----

void AddsCalling::ShowGamePausedAppOpen() {
    // Restarting the wait turns several quick resumes into one attempt, and a close reported
    // during it is seen by CanShowAppOpenAd.
    StopSequence(AppOpenCoroutine);
    AppOpenCoroutine = StartSequence(DelayedAppOpen().Named("AddsCalling.DelayedAppOpen"));
}

engine::Sequence AddsCalling::DelayedAppOpen() {
    co_await engine::WaitRealtime(0.25);
    ShowAppOpenAd();
}

bool AddsCalling::CanShowAppOpenAd() {
    if (!CanShowAppOpen) return false;
    if (ActiveSceneIsFirst()) return false;
    if (engine::PlayerPrefs::GetInt("Show_Ads") == 0) return false;
    if (SlotShowing(Slot::InHouseAd) || SlotShowing(Slot::Big)) return false;
    if (Now() - s_lastClose.Get() < kAfterCloseSeconds) return false;
    return true;
}

void AddsCalling::ShowAppOpenAd() {
    if (NoAdsPurchased() || FullScreenAds::DropIfOnScreen("app_open") || !CanShowAppOpenAd()) return;
    RestrictAppOpen();
    TimerAdPause();
    HideSlot(Slot::Big);
    StartSequence(SetTime().Named("AddsCalling.SetTime"));
    AssignAdNetwork();
    // The networks' interstitials shown from here are app-open impressions.
    engine::sdk::AppOpenShow appOpen;
    RunAttempt(Format::AppOpen, nullptr, nullptr);
}

void AddsCalling::RestrictAppOpen() {
    CanShowAppOpen = false;
    HideSlot(Slot::Big);
}

void AddsCalling::RestrictAppOpenOnClickedEvents() {
    RestrictAppOpen();
    // Each click starts the wait over, so an earlier click cannot lift the restriction set by a
    // later one.
    StopSequence(RestrictAppOpenCoroutine);
    RestrictAppOpenCoroutine = StartSequence(ResetAppOpen().Named("AddsCalling.ResetAppOpen"));
}

engine::Sequence AddsCalling::ResetAppOpen() {
    co_await engine::Wait(2);
    CanShowAppOpen = true;
}

// ---- banners and native ads ----

void AddsCalling::ShowBanner() {
    auto* adds = Adds::Instance();
    if (NoAdsPurchased() || isBannerHiddenFromAd || !adds || adds->Banner == Adds::BannerType::None) return;
    // Banners follow BannerPrefKey, which may name another network than the full-screen ads use.
    auto* network = adds->BannerPrefKey == Adds::AdPrefKey::Max ? Max() : LevelPlay();
    if (network) network->ShowBanner();
}

void AddsCalling::ShowBannerLeft() {
    auto* adds = Adds::Instance();
    if (NoAdsPurchased() || isBannerHiddenFromAd || !adds || adds->Banner == Adds::BannerType::None) return;
    if (adds->BannerPrefKey == Adds::AdPrefKey::Max) {
        if (auto* m = Max()) m->CreateLeftBanner();
    } else if (auto* l = LevelPlay()) {
        l->ShowBanner();
    }
}

void AddsCalling::ShowBannerRight() {
    auto* adds = Adds::Instance();
    if (NoAdsPurchased() || isBannerHiddenFromAd || !adds || adds->Banner == Adds::BannerType::None) return;
    if (adds->BannerPrefKey == Adds::AdPrefKey::Max) {
        if (auto* m = Max()) m->CreateRightBanner();
    } else if (auto* l = LevelPlay()) {
        l->ShowBanner();
    }
}

void AddsCalling::HideBanner() {
    // Both networks are told, since BannerPrefKey may have changed after the banner was shown.
    if (auto* m = Max()) m->HideBanner();
    if (auto* l = LevelPlay()) l->HideBanner();
    HideSlot(Slot::TopBanner);
    HideSlot(Slot::SmartBanner);
}

void AddsCalling::HideBannerWithID(bool IsLevelPlay, const std::string& id) {
    if (IsLevelPlay) {
        if (auto* l = LevelPlay()) l->HideBanner();
    } else if (auto* m = Max()) {
        m->HideBanner(id);
    }
}

void AddsCalling::HideNativeBanner() {
    if (auto* m = Max()) m->HideNativeBanner();
    HideSlot(Slot::Native);
}

void AddsCalling::HideAllAds() {
    HideBanner();
    HideNativeBanner();
    if (auto* ih = InHouseAds::Instance()) ih->HideAllViews();
}

void AddsCalling::RemoveAdds() {
    // Stored first; NoAdsPurchased reads this key, so interstitial, app-open and banner requests
    // stop from now on.
    engine::PlayerPrefs::SetInt("adspur", 1);
    HideAllAds();
}

void AddsCalling::ShowBannerToturial() {
    if (auto* handler = BannerHideHandlers::Instance()) handler->ShowTutorial();
}

void AddsCalling::ShowInHouseBanner() { StartSequence(InHouseBannerSequence(false).Named("AddsCalling.ShowInHouseBanner")); }

void AddsCalling::ShowInHouseBannerInstead() {
    if (InhouseDisabled() || SlotShowing(Slot::TopBanner) || SlotShowing(Slot::SmartBanner)) return;
    StopSequence(inHouseBanner_);
    inHouseBanner_ = StartSequence(InHouseBannerSequence(true).Named("AddsCalling.ShowInHouseBannerInstead"));
}

engine::Sequence AddsCalling::InHouseBannerSequence(bool instead) {
    co_await engine::WaitRealtime(0.1);
    auto* adds = Adds::Instance();
    if (instead) {
        // The networks' banners failed: there is nothing of theirs to take down.
        if (NoAdsPurchased() || isBannerHiddenFromAd || InhouseDisabled()) co_return;
    } else {
        HideBanner();
    }
    if (!adds) co_return;
    if (adds->Banner == Adds::BannerType::TopBanner) ShowSlot(Slot::TopBanner);
    else if (adds->Banner == Adds::BannerType::SmartBanner) ShowSlot(Slot::SmartBanner);
}

void AddsCalling::ShowNativeAd() {
    if (!NoAdsPurchased() && CanShowNativeAd) StartSequence(NativeInhouseSequence(true).Named("AddsCalling.ShowNativeInhouseAd"));
}

void AddsCalling::ShowNativeInhouseAd() { StartSequence(NativeInhouseSequence(false).Named("AddsCalling.ShowNativeInhouseAd")); }

engine::Sequence AddsCalling::NativeInhouseSequence(bool checked) {
    co_await engine::WaitRealtime(0.1);
    // A request that passed the no-ads test asks it again after the wait.
    if (checked && NoAdsPurchased()) co_return;
    ShowSlot(Slot::Native);
}

bool AddsCalling::InhouseDisabled() const {
    auto* adds = Adds::Instance();
    return adds && adds->DisableInhouse == Adds::Status::Yes;
}

// ---- time scale ----

void AddsCalling::StopTheTime() {
    TakeTime();
    // Taken from the hold, because with a hold already running the engine's scale reads 0.
    CurrentTime = s_timeHold.Get().saved;
}

void AddsCalling::ResumeTheTime() {
    if (TimeHolds() > 0) {
        ReleaseTime();
        return;
    }
    // Not inside a hold: the scale saved last comes back unless someone already set it to 1.
    if (engine::Time::timeScale() != 1.0f) engine::Time::SetTimeScale(CurrentTime);
}

int AddsCalling::TimeHolds() { return s_timeHold.Get().holds; }

engine::Sequence AddsCalling::SetTime() {
    const float remembered = engine::Time::timeScale();
    if (remembered < 1) engine::Time::SetTimeScale(1);
    co_await engine::WaitRealtime(0.5);
    engine::Time::SetTimeScale(remembered);
}

// ---- links and prompts ----

std::string AddsCalling::StorePageUrl() { return "https://play.google.com/store/apps/details?id=" + AddIds::Get().Package; }

void AddsCalling::ShowRating() {
    StartSequence(SetTime().Named("AddsCalling.SetTime"));
    engine::Application::OpenURL(StorePageUrl());
    // Opening a link takes the player out of the app; the restriction keeps the return from
    // bringing up an app-open ad.
    RestrictAppOpenOnClickedEvents();
}

void AddsCalling::MoreGames() {
    engine::Application::OpenURL(StorePageUrl());
    RestrictAppOpenOnClickedEvents();
}

void AddsCalling::OpenPrivacyPolicy(const std::string& url) {
    engine::Application::OpenURL(url);
    RestrictAppOpenOnClickedEvents();
}

void AddsCalling::ShowNativeRating() {
    if (auto* popup = PopupView::Instance()) popup->ShowNativeRating();
}

engine::Sequence AddsCalling::RunFunctionForDuration(Callback m_Function, float duration, float Delay) {
    const double start = engine::Time::realtimeSinceStartup();
    // Calls at once, then after each Delay: duration 1 and Delay 0.25 give about four calls. A
    // duration of 0 or less gives none.
    while (engine::Time::realtimeSinceStartup() - start < duration) {
        if (m_Function) m_Function();
        co_await engine::WaitRealtime(Delay);
    }
}

void AddsCalling::AdAnalytics(const std::string& AdType) {
    if (Adds::AdmobAppId == TestAppId) AdsManager::Analytics(AdType);
}
