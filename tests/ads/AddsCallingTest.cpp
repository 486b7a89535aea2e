// The ad facade against scripted networks: eligibility, order, fall-backs, rewards, app-open ads
// and the time scale around loading panels.
#include <gtest/gtest.h>

#include "ads/AdLoadingPrompt.h"
#include "ads/AdsManager.h"
#include "ads/VexTimer.h"
#include "engine/core/Debug.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/services/Application.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "tests/ads/AdsTestKit.h"

using adstest::AdsWorld;
using adstest::ScriptedNetwork;
using engine::PlayerPrefs;

namespace {

// One install's run: missCount goes into AdsMissCount, and shown[i] says whether opportunity i + 1
// must put an ad on screen.
struct GraceCase {
    int missCount;
    std::vector<bool> shown;  // per interstitial opportunity
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// GraceCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const GraceCase& c, std::ostream* os) { *os << "missCount " << c.missCount; }

class GraceCount : public ::testing::TestWithParam<GraceCase> {};

// Totals are compared after every round, so a show that comes too early fails at its own
// opportunity. With missCount 1 the expected totals run 0, 1, 2. The impression events must match
// them, which means a skipped opportunity logs no impression.
TEST_P(GraceCount, SkipsTheFirstOpportunitiesOfAFreshInstallAndNeverCountsThem) {
    AdsWorld w;
    AddIds::Get().AdsMissCount = GetParam().missCount;
    int expectedShows = 0;
    for (std::size_t i = 0; i < GetParam().shown.size(); ++i) {
        // Both networks are made ready again each round, so a missing ad can only come from the
        // grace count and not from what the last show left behind.
        w.max.interstitialReady = w.levelPlay.interstitialReady = true;
        AdsManager::Interstitial_Ad();
        // The bool adds 0 or 1.
        expectedShows += GetParam().shown[i];
        EXPECT_EQ(w.max.interstitialsShown + w.levelPlay.interstitialsShown, expectedShows) << "opportunity " << i + 1;
        EXPECT_EQ(w.Count("ad_impression"), expectedShows) << "opportunity " << i + 1;
        // The viewer closes it: one full-screen ad at a time.
        w.max.Close();
        w.levelPlay.Close();
    }
    // Every case in the table ends on a shown ad, so by now the grace period must be recorded as
    // over.
    EXPECT_EQ(PlayerPrefs::GetInt("Show_Ads"), 1);
}

// Covers no grace at all, where the first opportunity shows, as well as one and two skipped
// opportunities.
INSTANTIATE_TEST_SUITE_P(Table, GraceCount,
                         ::testing::Values(GraceCase{1, {false, true, true}}, GraceCase{0, {true, true}}, GraceCase{2, {false, false, true}}));

// The miss count is set to 3 after the install is already past its grace period. It must neither
// hold the ad back nor be counted down, hence the check that it is still 3.
TEST(AddsCalling, GraceCountIsNotConsultedOnceShowAdsIsSet) {
    AdsWorld w;
    w.Seasoned();
    AddIds::Get().AdsMissCount = 3;
    w.levelPlay.interstitialReady = true;
    AdsManager::Interstitial_Ad();
    EXPECT_EQ(w.levelPlay.interstitialsShown, 1);
    EXPECT_EQ(AddIds::Get().AdsMissCount, 3);
}

// Pacing goes by the running number of requests: of six, numbers 1, 3 and 5 pass. Dropped requests
// must be counted too, otherwise the run would stick on the first dropped one; callCount ending at
// 6 proves it. That exact value also relies on the count starting at zero in this world.
TEST(AddsCalling, FiftyPercentPacingPassesOddRequestsOfTheRun) {
    AdsWorld w;
    w.Seasoned();
    w.adds->Ads = Adds::AdsPercentage::P50;
    std::vector<int> passed;
    for (int i = 1; i <= 6; ++i) {
        w.levelPlay.interstitialReady = true;
        // The total alone could not tell which request passed, so each one is compared with the
        // count just before it.
        const int before = w.levelPlay.interstitialsShown;
        AdsManager::Interstitial_Ad();
        if (w.levelPlay.interstitialsShown > before) passed.push_back(i);
        w.levelPlay.Close();
    }
    EXPECT_EQ(passed, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(AddsCalling::callCount(), 6);
}

// One combination of preference and loaded ads. The preference called IronSource stands for the
// LevelPlay adapter in these tests.
struct OrderCase {
    Adds::AdPrefKey pref;
    bool maxReady, levelPlayReady;
    std::string shownOn;  // "Max", "LevelPlay" or "" (in-house)
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << Adds::Name(c.pref) << (c.maxReady ? " max" : "") << (c.levelPlayReady ? " levelplay" : "") << " -> " << c.shownOn;
}

class NetworkOrder : public ::testing::TestWithParam<OrderCase> {};

// Exactly one place may show the ad: the preferred network if it is ready, else the other one,
// else the in-house slot. Both network counters are checked in every case, so an ad shown twice
// fails as well.
TEST_P(NetworkOrder, AsksThePreferredNetworkFirstThenTheOther) {
    const auto& c = GetParam();
    AdsWorld w;
    w.Seasoned();
    w.adds->PrefKey = c.pref;
    w.max.interstitialReady = c.maxReady;
    w.levelPlay.interstitialReady = c.levelPlayReady;
    AdsManager::Interstitial_Ad();
    EXPECT_EQ(w.max.interstitialsShown, c.shownOn == "Max" ? 1 : 0);
    EXPECT_EQ(w.levelPlay.interstitialsShown, c.shownOn == "LevelPlay" ? 1 : 0);
    // An in-house ad is not a network impression: it logs its own event next to one no-fill event,
    // and ad_impression stays at 0.
    if (c.shownOn.empty()) {
        EXPECT_EQ(w.inHouse.shown, std::vector<std::string>{"InHouseAd"});
        EXPECT_EQ(w.Count("Inhouse_Ad_Shown"), 1);
        EXPECT_EQ(w.Count("ad_impression"), 0);
        EXPECT_EQ(w.Count("ad_impression_no_fill"), 1);
    } else {
        EXPECT_TRUE(w.inHouse.shown.empty());
        EXPECT_EQ(w.Count("ad_impression"), 1);
        EXPECT_EQ(w.Count("Inhouse_Ad_Shown"), 0);
    }
}

// For each preference there is one case where both networks are ready and one where only the other
// is. The last case leaves both empty to reach the in-house fall-back.
INSTANTIATE_TEST_SUITE_P(Table, NetworkOrder,
                         ::testing::Values(OrderCase{Adds::AdPrefKey::Max, true, true, "Max"},
                                           OrderCase{Adds::AdPrefKey::Max, false, true, "LevelPlay"},
                                           OrderCase{Adds::AdPrefKey::IronSource, true, true, "LevelPlay"},
                                           OrderCase{Adds::AdPrefKey::IronSource, true, false, "Max"},
                                           OrderCase{Adds::AdPrefKey::Max, false, false, ""}));

// The list of calls is compared whole, so it also proves that no show was sent to a network
// without a loaded ad. No banner is hidden either, unlike in the display-failure test below, where
// an in-house ad does appear.
TEST(AddsCalling, NoFillReloadsLevelPlayThenMaxAndShowsNothingWhenInHouseIsOff) {
    AdsWorld w;
    w.Seasoned();
    w.adds->DisableInhouse = Adds::Status::Yes;
    AdsManager::Interstitial_Ad();
    EXPECT_EQ(w.calls, (std::vector<std::string>{"LevelPlay.LoadAds", "Max.LoadAds"}));
    EXPECT_TRUE(w.inHouse.shown.empty());
    EXPECT_EQ(w.Count("Inhouse_Ad_Shown"), 0);
    EXPECT_EQ(w.Count("ad_impression"), 0);
}

// Inhouse_Ad_Shown must stand for an ad really put on screen. With no slot to show, only the
// no-fill event is logged.
TEST(AddsCalling, InHouseFallbackLogsNothingWhenNoSlotExists) {
    AdsWorld w(/*withInHouse=*/false);
    w.Seasoned();
    AdsManager::Interstitial_Ad();
    EXPECT_EQ(w.Count("Inhouse_Ad_Shown"), 0);
    EXPECT_EQ(w.Count("ad_impression_no_fill"), 1);
}

// Two requests in one world. In the first, Max reports ready but fails to display and LevelPlay
// takes over: one failure, one impression. In the second both fail, so the request ends as a
// no-fill with an in-house ad. The event counts run across both requests.
TEST(AddsCalling, DisplayFailureFallsThroughToTheOtherNetworkThenToNoFill) {
    AdsWorld w;
    w.Seasoned();
    w.adds->PrefKey = Adds::AdPrefKey::Max;
    w.max.interstitialReady = w.levelPlay.interstitialReady = true;
    w.max.onShow = ScriptedNetwork::OnShow::FailDisplay;
    AdsManager::Interstitial_Ad();
    EXPECT_EQ(w.levelPlay.interstitialsShown, 1);
    EXPECT_EQ(w.Count("ad_impression_display_failed"), 1);
    EXPECT_EQ(w.Count("ad_impression"), 1);
    w.levelPlay.Close();

    // Max still has FailDisplay from the first request, so setting it on LevelPlay below makes
    // both fail.
    w.max.interstitialReady = w.levelPlay.interstitialReady = true;
    w.levelPlay.onShow = ScriptedNetwork::OnShow::FailDisplay;
    // Cleared so that the exact sequence below covers the second request only.
    w.calls.clear();
    AdsManager::Interstitial_Ad();
    // Pins the whole order: each network is tried once in order of preference, then both reload
    // with LevelPlay first although Max is preferred, and last the banners are hidden for the
    // in-house ad.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"Max.ShowInterstitial", "LevelPlay.ShowInterstitial", "LevelPlay.LoadAds", "Max.LoadAds", "Max.HideBanner", "LevelPlay.HideBanner"}));
    // One failure from the first request plus two from the second.
    EXPECT_EQ(w.Count("ad_impression_display_failed"), 3);
    EXPECT_EQ(w.Count("ad_impression_no_fill"), 1);
    EXPECT_EQ(w.Count("Inhouse_Ad_Shown"), 1);
}

// Max accepts the show and only later reports that it could not display. The impression logged at
// the start is not taken back, so the log reads impression, failure, impression.
TEST(AddsCalling, LateDisplayFailureStillFallsThroughAndIsLogged) {
    AdsWorld w;
    w.Seasoned();
    w.adds->PrefKey = Adds::AdPrefKey::Max;
    w.adds->DisableInhouse = Adds::Status::Yes;
    w.max.interstitialReady = true;
    AdsManager::Interstitial_Ad();
    EXPECT_EQ(w.Count("ad_impression"), 1);
    // Made ready only after the first show, so the fall-back has to look at what is loaded when
    // the failure arrives, not at what was loaded when the request was made.
    w.levelPlay.interstitialReady = true;
    AddsCalling::OnAdDisplayFailed(&w.max, false);
    EXPECT_EQ(w.levelPlay.interstitialsShown, 1);
    EXPECT_EQ(w.Events(), (std::vector<std::string>{"ad_impression", "ad_impression_display_failed", "ad_impression"}));
    // A second report for the same request changes nothing.
    AddsCalling::OnAdDisplayFailed(&w.max, false);
    // Still three events: a failure already dealt with must not start another fall-back.
    EXPECT_EQ(w.Events().size(), 3u);
}

// ---- rewarded ----

TEST(AddsCalling, RewardIsGrantedWithoutAVideoWhenNoNetworkHasOne) {
    // Neither network has a video and in-house ads are off, so nothing can be shown. The player
    // still gets the reward, at once and exactly once.
    AdsWorld w;
    w.adds->DisableInhouse = Adds::Status::Yes;
    int rewards = 0;
    AdsManager::Rewarded_Ad([&] { ++rewards; });
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(w.max.rewardedShown + w.levelPlay.rewardedShown, 0);
    EXPECT_TRUE(w.inHouse.shown.empty());
    EXPECT_EQ(w.calls, (std::vector<std::string>{"LevelPlay.LoadAds", "Max.LoadAds"}));
    // ad_reward is kept for rewards a network granted; this free one is logged as a no-fill
    // instead.
    EXPECT_EQ(w.Count("ad_reward"), 0);
    EXPECT_EQ(w.Count("ad_reward_no_fill"), 1);
    // The callback was used up by the free reward, so a late claim finds nothing to pay.
    AddsCalling::ClaimReward();
    EXPECT_EQ(rewards, 1) << "paid at most once";
}

// Three requests share one facade. The first is closed early, the second has no callback and the
// third is paid after its close. Every report must be matched to the current request and its
// network, or a player would be paid for the wrong video or paid twice.
TEST(AddsCalling, EachRewardedRequestKeepsItsOwnReward) {
    AdsWorld w;
    w.adds->PrefKey = Adds::AdPrefKey::Max;
    int first = 0, second = 0;
    w.max.rewardedReady = true;
    AdsManager::Rewarded_Ad([&] { ++first; });
    AddsCalling::OnAdClosed(&w.max, true);  // closed early: no reward
    // The close alone does not drop the reward, because a network may report the reward after the
    // close, as the third request shows.
    EXPECT_TRUE(w.calling->HasPendingReward());

    // A later request without a callback does not inherit the earlier one.
    w.max.rewardedReady = true;
    // A null callback must still replace the pending one. If it were ignored, the claim below
    // would pay the first request's reward.
    AdsManager::Rewarded_Ad(nullptr);
    AddsCalling::ClaimReward(&w.max);
    EXPECT_EQ(first, 0);
    AddsCalling::OnAdClosed(&w.max, true);

    w.max.rewardedReady = true;
    AdsManager::Rewarded_Ad([&] { ++second; });
    AddsCalling::ClaimReward(&w.levelPlay);  // another network's report pays nothing
    EXPECT_EQ(second, 0);
    AddsCalling::OnAdClosed(&w.max, true);
    AddsCalling::ClaimReward(&w.max);  // the reward arrives after the close
    // A repeated report neither pays nor logs. The two ad_reward events come from the claim on the
    // second request and the first valid claim on the third.
    AddsCalling::ClaimReward(&w.max);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // One "ad_reward" per reward the network granted: the early close logs none.
    EXPECT_EQ(w.Count("ad_reward"), 2);
}

// LevelPlay is asked first here, and its failure passes the request to Max, which pays. The second
// request fails on both networks and is paid without a video.
TEST(AddsCalling, RewardedDisplayFailureTriesTheOtherNetworkThenGrants) {
    AdsWorld w;
    w.adds->PrefKey = Adds::AdPrefKey::IronSource;
    w.adds->DisableInhouse = Adds::Status::Yes;
    int rewards = 0;
    w.levelPlay.rewardedReady = w.max.rewardedReady = true;
    w.levelPlay.onShow = ScriptedNetwork::OnShow::FailDisplay;
    w.max.onShow = ScriptedNetwork::OnShow::RewardAndClose;
    AdsManager::Rewarded_Ad([&] { ++rewards; });
    EXPECT_EQ(w.max.rewardedShown, 1);
    EXPECT_EQ(rewards, 1);

    w.levelPlay.rewardedReady = w.max.rewardedReady = true;
    w.max.onShow = ScriptedNetwork::OnShow::FailDisplay;
    // Adds 10 instead of 1 so that the sum tells the callbacks apart: 11 means each of the two ran
    // exactly once.
    AdsManager::Rewarded_Ad([&] { rewards += 10; });
    EXPECT_EQ(rewards, 11) << "both failed: the player is not left without the reward";
    // One failure in the first request and two in the second, since LevelPlay keeps failing
    // throughout.
    EXPECT_EQ(w.Count("ad_reward_display_failed"), 3);
    EXPECT_EQ(w.Count("ad_reward_no_fill"), 1);
}

// The purchase flag and the fresh install would each stop an interstitial, yet the video shows.
// Show_Ads staying at 0 proves that a rewarded video does not end the grace period.
TEST(AddsCalling, RewardedVideosAreShownWithoutEligibilityTests) {
    AdsWorld w;  // fresh install, grace count running
    PlayerPrefs::SetInt("adspur", 1);
    w.levelPlay.rewardedReady = true;
    AdsManager::Rewarded_Ad([] {});
    EXPECT_EQ(w.levelPlay.rewardedShown, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Show_Ads"), 0);
}

// ---- no-ads purchase ----

TEST(AddsCalling, AdsPurchaseStopsEveryFormatButRewarded) {
    // Each format is made able to show before the purchase: a season past grace, a banner type and
    // the native flag. The silence afterwards can then only be due to the purchase.
    AdsWorld w;
    w.Seasoned();
    w.adds->Banner = Adds::BannerType::TopBanner;
    w.calling->CanShowNativeAd = true;
    w.calling->RemoveAdds();
    EXPECT_EQ(PlayerPrefs::GetInt("adspur"), 1);
    // At least one hide is required; further hide calls would do no harm, so the exact number is
    // left open.
    EXPECT_GE(w.max.bannersHidden, 1);
    EXPECT_EQ(w.inHouse.viewsHidden, 1);
    // Drops the hide calls made by the purchase itself, so any entry after this is an ad request
    // that got through.
    w.calls.clear();

    w.max.interstitialReady = w.levelPlay.interstitialReady = true;
    AdsManager::Interstitial_Ad();
    w.calling->ShowBanner();
    w.calling->ShowNativeAd();
    // Leaving and returning to the app would normally lead to an app-open ad. The full second
    // waited below is well past its 0.25 s delay.
    w.world.runtime().SendApplicationPause(true);
    w.world.runtime().SendApplicationPause(false);
    w.world.Advance(1.0);
    EXPECT_TRUE(w.calls.empty());
    EXPECT_TRUE(w.inHouse.shown.empty());

    // Rewarded videos are exempt because the player asks for them.
    w.max.rewardedReady = true;
    AdsManager::Rewarded_Ad([] {});
    EXPECT_EQ(w.max.rewardedShown, 1);
}

// The subscription and the setting each count on their own. The subscription goes back to 0 before
// DisableAds is set, so the last check rests on the setting alone.
TEST(AddsCalling, SubscriptionAndDisableAdsCountAsNoAds) {
    AdsWorld w;
    EXPECT_FALSE(AddsCalling::NoAdsPurchased());
    PlayerPrefs::SetInt("SubscriptionOffer", 2);
    EXPECT_TRUE(AddsCalling::NoAdsPurchased());
    PlayerPrefs::SetInt("SubscriptionOffer", 0);
    w.adds->DisableAds = Adds::Status::Yes;
    EXPECT_TRUE(AddsCalling::NoAdsPurchased());
}

// ---- app-open ----

TEST(AddsCalling, ReturningTwiceWithinAQuarterSecondMakesOneAppOpenAttempt) {
    // Each return restarts the 0.25 s wait. The second return comes at 0.1 s: at 0.3 s the first
    // is old enough but the second is only 0.2 s old, so nothing shows. At 0.4 s the wait is over
    // and one ad appears.
    AdsWorld w;
    w.Seasoned();
    w.max.interstitialReady = w.levelPlay.interstitialReady = true;
    auto& rt = w.world.runtime();
    rt.SendApplicationPause(true);
    rt.SendApplicationPause(false);
    w.world.Advance(0.1);
    rt.SendApplicationPause(true);
    rt.SendApplicationPause(false);
    w.world.Advance(0.2);
    EXPECT_EQ(w.max.interstitialsShown + w.levelPlay.interstitialsShown, 0) << "0.25 s have not passed since the last return";
    w.world.Advance(0.1);
    EXPECT_EQ(w.max.interstitialsShown + w.levelPlay.interstitialsShown, 1);
    w.world.Advance(1.0);
    // A whole second later the total is still 1, so the first return left no second attempt
    // behind.
    EXPECT_EQ(w.max.interstitialsShown + w.levelPlay.interstitialsShown, 1);
}

// The world is left as a fresh install on purpose. Both networks are ready and 0.5 s exceeds the
// app-open delay, so only the grace period can hold the ad back.
TEST(AddsCalling, NoAppOpenAdDuringTheGracePeriod) {
    AdsWorld w;
    w.max.interstitialReady = w.levelPlay.interstitialReady = true;
    w.world.runtime().SendApplicationPause(false);
    w.world.Advance(0.5);
    EXPECT_EQ(w.max.interstitialsShown + w.levelPlay.interstitialsShown, 0);
}

TEST(AddsCalling, ClickRestrictionKeepsAppOpenOffForTwoSecondsOfGameTimeAfterTheLastClick) {
    AdsWorld w;
    w.Seasoned();
    w.max.interstitialReady = w.levelPlay.interstitialReady = true;
    // Returns the running total of shown interstitials, not the number for this return. The 0.3 s
    // wait covers the app-open delay.
    auto returnToApp = [&] {
        w.world.runtime().SendApplicationPause(false);
        w.world.Advance(0.3);
        return w.max.interstitialsShown + w.levelPlay.interstitialsShown;
    };
    AdsManager::RestrictAppOpen();
    w.world.Advance(1.5);
    AdsManager::RestrictAppOpen();  // second click 1.5 s after the first
    // Had the second click not restarted the 2 s, the restriction would have ended before this
    // return. Instead it is only 0.7 s old, and 1.0 s old when the helper finishes waiting.
    w.world.Advance(0.7);            // 2.2 s after the first click
    EXPECT_EQ(returnToApp(), 0);
    // Game time stands still while paused: the restriction does not run out.
    engine::Time::SetTimeScale(0);
    w.world.Advance(3.0);
    EXPECT_EQ(returnToApp(), 0);
    engine::Time::SetTimeScale(1);
    // The 3.3 s spent at time scale 0 did not count, so the restriction resumes at 1.0 s of game
    // time and reaches 2.1 s here.
    w.world.Advance(1.1);
    EXPECT_EQ(returnToApp(), 1);
}

TEST(AddsCalling, NoAppOpenOverTheCloseOfAnotherFullScreenAd) {
    AdsWorld w;
    w.Seasoned();
    w.adds->PrefKey = Adds::AdPrefKey::Max;
    w.max.interstitialReady = true;
    AdsManager::Interstitial_Ad();
    // Switched on, with a new ad loaded, so that neither flag nor fill hides the result: only the
    // guard around the running ad can stop an app-open ad.
    w.calling->CanShowAppOpen = true;  // the network reloaded at once
    w.max.interstitialReady = true;
    // The network sends pause / focus notifications while its ad is up and as it closes.
    w.world.runtime().SendApplicationPause(false);
    w.world.Advance(0.3);
    // The return right after the close must be ignored as well, since it comes from the ad going
    // away and not from the player coming back.
    AddsCalling::OnAdClosed(&w.max, false);
    w.world.runtime().SendApplicationPause(false);
    w.world.Advance(0.3);
    EXPECT_EQ(w.max.interstitialsShown, 1);
    // Later returns to the app show one as usual.
    w.world.Advance(1.0);
    w.world.runtime().SendApplicationPause(false);
    w.world.Advance(0.3);
    EXPECT_EQ(w.max.interstitialsShown, 2);
}

// An app-open attempt falls back to the Big slot, where an interstitial uses InHouseAd. The reload
// order differs too: Max comes first here.
TEST(AddsCalling, AppOpenWithoutNetworkAdShowsTheBigInHouseSlot) {
    AdsWorld w;
    w.Seasoned();
    w.world.runtime().SendApplicationPause(false);
    w.world.Advance(0.3);
    EXPECT_EQ(w.inHouse.shown, std::vector<std::string>{"Big"});
    EXPECT_EQ(w.calls, (std::vector<std::string>{"Max.LoadAds", "LevelPlay.LoadAds"}));
    // The attempt itself turns app-open ads off, even though no network ad was shown.
    EXPECT_FALSE(w.calling->CanShowAppOpen);
}

TEST(AddsCalling, PauseNotificationsReachSubscribers) {
    AdsWorld w;
    std::vector<bool> seen;
    // The event is static and would outlive this test's local vector, which the handler captures
    // by reference. The token is therefore removed before the test ends, and the third
    // notification proves that the removal works.
    auto token = AddsCalling::onGamePaused().Add([&](bool p) { seen.push_back(p); });
    w.world.runtime().SendApplicationPause(true);
    w.world.runtime().SendApplicationPause(false);
    AddsCalling::onGamePaused().Remove(token);
    w.world.runtime().SendApplicationPause(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// ---- loading panel and time scale ----

struct LoadingWorld : AdsWorld {
    engine::GameObject* panel = nullptr;
    // The panel starts hidden, so finding it active later proves that the prompt opened it. The
    // install is past its grace period and LevelPlay has an ad, so nothing but the panel delays
    // the interstitial.
    LoadingWorld() {
        auto& promptObject = world.Create("AdLoading");
        panel = &world.Create("Panel");
        panel->SetActive(false);
        promptObject.AddComponent<AdLoadingPrompt>().Panel = engine::Ref<engine::GameObject>(panel);
        Seasoned();
        levelPlay.interstitialReady = true;
        // One step lets the new prompt component start before a test asks for it.
        world.Step();
    }
};

// The panel counts its 3 s in real time, as game time would never advance at scale 0. At 2.9 s
// there is still no ad; at 3.1 s the ad is up and the panel gone. The game starts at half speed so
// that code restoring a fixed 1 would fail.
TEST(AddsCalling, LoadingPanelStopsTheGameForItsRealTimeAndRestoresHalfSpeed) {
    LoadingWorld w;
    engine::Time::SetTimeScale(0.5f);
    AdsManager::Interstitial_Ad_WithAdLoading(3, true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(w.panel->ActiveSelf());
    const double gameTime = engine::Time::time();
    w.world.Advance(2.9);
    // Exact equality is right for a double here, since a scale of 0 adds nothing to it.
    EXPECT_EQ(engine::Time::time(), gameTime) << "the game stands still while the panel shows";
    EXPECT_EQ(w.levelPlay.interstitialsShown, 0);
    w.world.Advance(0.2);
    EXPECT_EQ(w.levelPlay.interstitialsShown, 1);
    EXPECT_FALSE(w.panel->ActiveSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

// A second loading panel asked for while one shows is dropped (it would put a second ad on
// screen); the first restores the scale it found.
TEST(AddsCalling, OverlappingLoadingPanelsRestoreTheFirstSavedScale) {
    // The first panel runs from 0 to 3 s. A second one accepted at 1 s would have saved a scale of
    // 0 and lasted until 4 s, leaving the game stopped at the check made at 3.5 s.
    LoadingWorld w;
    engine::Time::SetTimeScale(0.5f);
    AdsManager::Interstitial_Ad_WithAdLoading(3, true);
    w.world.Advance(1.0);
    AdsManager::Interstitial_Ad_WithAdLoading(3, true);  // finds the scale at 0
    EXPECT_EQ(AddsCalling::TimeHolds(), 1) << "the second panel is dropped";
    w.world.Advance(2.5);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_EQ(AddsCalling::TimeHolds(), 0);
    EXPECT_EQ(w.levelPlay.interstitialsShown, 1);
}

// The facade runs the wait, so destroying it means the sequence never reaches its end. Scale and
// panel must be restored all the same, or the game would stay frozen behind the panel.
TEST(AddsCalling, LoadingPanelCutShortStillRestoresTheScale) {
    LoadingWorld w;
    engine::Time::SetTimeScale(0.5f);
    AdsManager::Interstitial_Ad_WithAdLoading(3, true);
    w.world.Advance(1.0);
    engine::Object::Destroy(&w.calling->GetGameObject());
    // Gives the requested destruction time to take effect before the state is read.
    w.world.Step(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f);
    EXPECT_FALSE(w.panel->ActiveSelf());
}

// With the second argument false only the panel and its delay remain; the time scale is left
// alone.
TEST(AddsCalling, LoadingPanelWithoutConsiderTimeKeepsTheGameRunning) {
    LoadingWorld w;
    AdsManager::Interstitial_Ad_WithAdLoading(3, false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(w.panel->ActiveSelf());
    w.world.Advance(3.1);
    EXPECT_EQ(w.levelPlay.interstitialsShown, 1);
}

// ShowRating serves as the way in: it sets the scale to 1 at once, and after half a second the 0
// it found is put back.
TEST(AddsCalling, SetTimeRunsTheGameForHalfASecondThenRestores) {
    AdsWorld w;
    engine::Time::SetTimeScale(0);
    w.calling->ShowRating();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    w.world.Advance(0.55);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

// ---- banners, links, utilities ----

TEST(AddsCalling, BannersGoToTheBannerNetworkUnlessHiddenOrNone) {
    // The banner network has its own preference key, changed here between calls to send one banner
    // to each network. With the hidden flag set, the total stays at those two.
    AdsWorld w;
    w.calling->ShowBanner();
    EXPECT_EQ(w.max.bannersShown + w.levelPlay.bannersShown, 0) << "Banner None";
    w.adds->Banner = Adds::BannerType::SmartBanner;
    w.adds->BannerPrefKey = Adds::AdPrefKey::Max;
    w.calling->ShowBanner();
    EXPECT_EQ(w.max.bannersShown, 1);
    w.adds->BannerPrefKey = Adds::AdPrefKey::IronSource;
    w.calling->ShowBanner();
    EXPECT_EQ(w.levelPlay.bannersShown, 1);
    w.calling->isBannerHiddenFromAd = true;
    w.calling->ShowBanner();
    EXPECT_EQ(w.max.bannersShown + w.levelPlay.bannersShown, 2);
}

TEST(AddsCalling, StoreLinksOpenTheDetailsPageAndRestrictAppOpen) {
    AdsWorld w;
    auto opener = std::make_unique<engine::RecordingUrlOpener>();
    // Taken before the move below empties the unique_ptr. The pointer stays usable because the
    // platform service now owns the opener.
    auto* recorded = opener.get();
    w.world.runtime().Get<engine::PlatformService>().urlOpener = std::move(opener);
    w.calling->MoreGames();
    EXPECT_FALSE(w.calling->CanShowAppOpen);
    ASSERT_EQ(recorded->opened().size(), 1u);
    // Looks for the path and package only, so the check does not depend on what the link begins
    // with.
    EXPECT_NE(recorded->opened()[0].find("/store/apps/details?id=" + AddIds::Get().Package), std::string::npos);
    // Opening the store takes the player out of the app, so app-open ads are held back for 2 s;
    // 2.1 s is just past that.
    w.world.Advance(2.1);
    EXPECT_TRUE(w.calling->CanShowAppOpen);
}

// The first call happens inside StartSequence, before any time passes. With a length of 1 s and a
// step of 0.3 s, a fifth call would fall at 1.2 s and is not made. The time scale of 0 shows that
// the steps follow real time.
TEST(AddsCalling, RunFunctionForDurationRepeatsOnRealTime) {
    AdsWorld w;
    int calls = 0;
    engine::Time::SetTimeScale(0);
    w.calling->StartSequence(AddsCalling::RunFunctionForDuration([&] { ++calls; }, 1.0f, 0.3f));
    EXPECT_EQ(calls, 1);
    w.world.Advance(2.0);
    EXPECT_EQ(calls, 4);  // at 0, 0.3, 0.6 and 0.9 s
}

TEST(AdsManager, WrappersSwallowAMissingFacade) {
    // A bare engine world without the ad fixture, so there is no facade for the wrappers to find.
    engine::testing::World world;
    RegisterAdsTypes();
    EXPECT_NO_THROW(AdsManager::Interstitial_Ad());
    EXPECT_NO_THROW(AdsManager::Rewarded_Ad([] {}));
    EXPECT_NO_THROW(AdsManager::Analytics("x"));
    EXPECT_TRUE(world.runtime().GetLog().Contains("No Ads"));
    EXPECT_TRUE(world.runtime().GetLog().Contains("No Analytics"));
    // Unlike the wrappers above, this one lets the exception reach its caller.
    EXPECT_THROW(AdsManager::Privacy_Policy("https://example.org/privacy"), std::exception);
    // Only the two ends are tested, because there the answer cannot depend on the random draw.
    EXPECT_TRUE(AdsManager::ProbabilityCheck(1.0f));
    EXPECT_FALSE(AdsManager::ProbabilityCheck(0.0f));
}

}  // namespace

namespace {

// The two waits bracket the 7 s mark: nothing at 6.9 s, one banner at 7.1 s. No banner preference
// is set, so the banner goes to LevelPlay, the network this fixture uses by default.
TEST(Adds, StartMutesTheLogKeepsTheScreenOnAndAsksForTheFirstBannerAfterSevenSeconds) {
    AdsWorld w;
    w.adds->Banner = Adds::BannerType::TopBanner;
    EXPECT_FALSE(engine::Debug::IsLogEnabled());
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::kNeverSleep);
    w.world.Advance(6.9);
    EXPECT_EQ(w.levelPlay.bannersShown, 0);
    w.world.Advance(0.2);
    EXPECT_EQ(w.levelPlay.bannersShown, 1);
}

TEST(Adds, LaterCopiesRemoveThemselves) {
    AdsWorld w;
    auto& copyObject = w.world.Create("Copy");
    // A Ref turns false once its object is destroyed, so it can still be tested afterwards, while
    // the plain reference would dangle.
    engine::Ref<engine::GameObject> copy(&copyObject);
    copyObject.AddComponent<Adds>();
    w.world.Step();
    // The first instance has to remain the shared one; a copy that took over before removing
    // itself would leave the game without settings.
    EXPECT_EQ(Adds::Instance(), w.adds);
    EXPECT_FALSE(copy) << "the copy's object is destroyed";
    EXPECT_EQ(w.adds->deviceMemNeeded, 2500);
    EXPECT_GT(w.adds->deviceMem, 0);
}

// The script names the operation as text, so this checks that the name is registered and reaches
// the static function. The event is due at 0.1 s and the world runs to 0.3 s.
TEST(AdsManager, ScriptsCallTheStaticOperations) {
    AdsWorld w;
    w.Seasoned();
    w.levelPlay.interstitialReady = true;
    w.world.Script(nlohmann::json::parse(R"({"events": [{"t": 0.1, "call": "AdsManager.Interstitial_Ad"}]})"));
    w.world.Advance(0.3);
    EXPECT_EQ(w.levelPlay.interstitialsShown, 1);
}

}  // namespace

namespace {

// Both ways of asking for an interstitial are dropped, each with one logged event. The scale still
// being 1 shows that the request with a loading panel is refused before it stops the game.
TEST(AddsCalling, CooldownDropsInterstitialsButNotRewardedOrAppOpen) {
    AdsWorld w;
    w.Seasoned();
    auto& timer = w.world.Add<VexAds::VexTimer>("Timer");
    w.world.Step();
    timer.IsInCoolDown = true;
    w.max.interstitialReady = w.levelPlay.interstitialReady = true;
    AdsManager::Interstitial_Ad();
    AdsManager::Interstitial_Ad_WithAdLoading(3, true);
    EXPECT_EQ(w.Count("Ad_Skiped_Due_To_Timer_Ad"), 2);
    EXPECT_EQ(w.max.interstitialsShown + w.levelPlay.interstitialsShown, 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("Show_Ads"), 1);

    // Moved to a different value first, so that the reset to TimeToEnd can be seen.
    timer.tempTime = 3;
    w.levelPlay.rewardedReady = true;
    AdsManager::Rewarded_Ad([] {});
    EXPECT_EQ(w.levelPlay.rewardedShown, 1);
    EXPECT_TRUE(timer.IsAdPlaying) << "every attempt holds the timed interstitial";
    EXPECT_FLOAT_EQ(timer.tempTime, timer.TimeToEnd) << "and restarts its countdown";

    w.world.Advance(2);  // past the app-open guard after the rewarded video
    AddsCalling::OnAdClosed(&w.levelPlay, true);
    w.world.Advance(2);
    // Turned on by hand so that the return below is not refused for want of a reloaded ad.
    w.calling->CanShowAppOpen = true;
    w.world.runtime().SendApplicationPause(false);
    w.world.Advance(0.3);
    EXPECT_EQ(w.max.interstitialsShown + w.levelPlay.interstitialsShown, 1) << "app-open ads ignore the cooldown";
}

}  // namespace

namespace {

// The network that serves banners and the full, ordered list of adapter calls expected from it.
struct HalfCase {
    Adds::AdPrefKey bannerNetwork;
    std::vector<std::string> calls;
};

void PrintTo(const HalfCase& c, std::ostream* os) { *os << Adds::Name(c.bannerNetwork); }

class BannerHalves : public ::testing::TestWithParam<HalfCase> {};

// Max can create a left and a right banner, while LevelPlay brings back its whole banner for
// either half. Hiding goes by the bool and not by the preference: false hides the given ID on Max,
// true hides LevelPlay's banner and ignores the ID. Both cases therefore end in the same two
// calls.
TEST_P(BannerHalves, BringBackOneHalfOnMaxAndTheWholeBannerOnLevelPlay) {
    AdsWorld w;
    w.adds->Banner = Adds::BannerType::SmartBanner;
    w.adds->BannerPrefKey = GetParam().bannerNetwork;
    w.calling->ShowBannerLeft();
    w.calling->ShowBannerRight();
    w.calling->HideBannerWithID(false, "0123456789abcdef");
    w.calling->HideBannerWithID(true, "ignored");
    EXPECT_EQ(w.calls, GetParam().calls);
    w.calls.clear();
    // The hidden flag must block the halves as it blocks the whole banner.
    w.calling->isBannerHiddenFromAd = true;
    w.calling->ShowBannerLeft();
    w.calling->ShowBannerRight();
    EXPECT_TRUE(w.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, BannerHalves,
                         ::testing::Values(HalfCase{Adds::AdPrefKey::Max,
                                                    {"Max.CreateLeftBanner", "Max.CreateRightBanner", "Max.HideBanner(0123456789abcdef)",
                                                     "LevelPlay.HideBanner"}},
                                           HalfCase{Adds::AdPrefKey::IronSource,
                                                    {"LevelPlay.ShowBanner", "LevelPlay.ShowBanner", "Max.HideBanner(0123456789abcdef)",
                                                     "LevelPlay.HideBanner"}}));

// Both slots appear a moment after the request, not inside the call, hence the empty list at
// first. The time scale is 0, so the delays must run on real time or the slots would never show.
TEST(AddsCalling, InHouseBannerAndNativeSlotsFollowTheirShortRealTimeDelays) {
    AdsWorld w;
    w.adds->Banner = Adds::BannerType::TopBanner;
    engine::Time::SetTimeScale(0);
    w.calling->ShowInHouseBanner();
    w.calling->CanShowNativeAd = true;
    w.calling->ShowNativeAd();
    EXPECT_TRUE(w.inHouse.shown.empty());
    w.world.Advance(0.15);
    EXPECT_EQ(w.inHouse.shown, (std::vector<std::string>{"TopBanner", "Native"}));
    // The native flag is read again for each request: with it off, the list stays at two entries.
    w.calling->CanShowNativeAd = false;
    w.calling->ShowNativeAd();
    w.world.Advance(0.15);
    EXPECT_EQ(w.inHouse.shown.size(), 2u);
}

}  // namespace

namespace {

// The failure report still carries the address of an adapter that has since been unregistered. It
// must be matched to its request, but the fall-back may only choose among the adapters registered
// at that moment.
TEST(AddsCalling, LateDisplayFailureAfterTheAdapterWentAwayUsesTheAdaptersOfNow) {
    AdsWorld w;
    w.Seasoned();
    w.adds->PrefKey = Adds::AdPrefKey::Max;
    w.adds->DisableInhouse = Adds::Status::Yes;
    w.max.interstitialReady = true;
    AdsManager::Interstitial_Ad();
    ASSERT_EQ(w.max.interstitialsShown, 1);
    AdsNetworks::Clear(AdsNetworks::Max, &w.max);  // the adapter is gone
    // Ready again although unregistered: a fall-back that kept the old list of adapters could show
    // on Max a second time, and the count of 1 below would fail.
    w.max.interstitialReady = true;
    w.levelPlay.interstitialReady = true;
    AddsCalling::OnAdDisplayFailed(&w.max, false);
    EXPECT_EQ(w.max.interstitialsShown, 1);
    EXPECT_EQ(w.levelPlay.interstitialsShown, 1);
}

}  // namespace
