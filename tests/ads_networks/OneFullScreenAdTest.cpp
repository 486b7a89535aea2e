// What a publisher's QA sees through the sandbox networks: never two full-screen ads on screen,
// failed loads asked again with back-off, "no ads" keeping its promise after a wait, analytics
// counting the ads seen, and every hold released, whatever the networks do.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsManager.h"
#include "ads/FullScreenAds.h"
#include "ads/networks/LoadRetry.h"
#include "engine/sdk/SandboxNetworks.h"
#include "engine/time/Time.h"
#include "tests/ads_networks/AdsRig.h"
#include "tests/ads_networks/SandboxRig.h"

using namespace adsnet_test;

namespace {

// The loading panel the timed interstitial and the game's deferred interstitials show.
void AddLoadingPanel(SandboxRig& rig) {
    auto& prompt = rig.world.Create("AdLoading").AddComponent<AdLoadingPrompt>();
    auto& panel = rig.world.Create("AdLoadingPanel");
    panel.SetActive(false);
    prompt.Panel = engine::Ref<engine::GameObject>(&panel);
}

// Steps frames for `seconds` of real time; answers the most full-screen ads seen on screen at once.
int MostOnScreen(SandboxRig& rig, double seconds) {
    const double end = rig.world.runtime().GetClock().realtime + seconds;
    int most = 0;
    while (rig.world.runtime().GetClock().realtime < end) {
        rig.world.Step();
        int n = 0;
        for (const auto& v : engine::sdk::SandboxViews())
            if (v.fullscreen) ++n;
        most = std::max(most, n);
    }
    return most;
}

int Analytics(SandboxRig& rig, const std::string& event) {
    int n = 0;
    for (auto& r : rig.world.runtime().GetTrace().OfKind("analytics"))
        if (r.value("event", "") == event) ++n;
    return n;
}

nlohmann::json Networks(const nlohmann::json& appLovin, const nlohmann::json& levelPlay) {
    return {{"sandbox", {{"AppLovin", appLovin}, {"LevelPlay", levelPlay}}}};
}

}  // namespace

// The three ways two full-screen ads came up together.
TEST(OneFullScreenAd, AppOpenDuringTheLoadingPanelIsDropped) {
    SandboxRig rig(BothNetworks({{"watchSeconds", 5}}));
    AddLoadingPanel(rig);
    rig.calling->ShowAdsWithADLoading(3, false);
    rig.world.Advance(1);
    rig.App().SendToBackground();
    rig.world.Advance(0.5);
    rig.App().ReturnToForeground();
    EXPECT_EQ(MostOnScreen(rig, 8), 1);
    EXPECT_EQ(rig.Ads("app_open", "dropped"), 1);
    EXPECT_EQ(rig.Ads("app_open", "show"), 0);
    EXPECT_EQ(rig.Ads("interstitial", "show"), 1);
    for (auto& r : rig.world.runtime().GetTrace().OfKind("ad")) {
        if (r.value("event", "") == "dropped") {
            EXPECT_EQ(r.value("reason", ""), "on_screen");
        }
    }
}

TEST(OneFullScreenAd, SecondTapDuringTheLoadingPanelIsDropped) {
    SandboxRig rig(BothNetworks({{"watchSeconds", 5}}));
    AddLoadingPanel(rig);
    AdsManager::Interstitial_Ad_WithAdLoading(3, false);
    rig.world.Advance(0.5);
    AdsManager::Interstitial_Ad_WithAdLoading(3, false);
    EXPECT_EQ(MostOnScreen(rig, 10), 1);
    EXPECT_EQ(rig.Ads("interstitial", "show"), 1);
    EXPECT_EQ(rig.Ads("interstitial", "dropped"), 1);
}

TEST(OneFullScreenAd, OtherNetworksUnavailableRewardedLeavesTheTimerHeldDuringAVideo) {
    SandboxRig rig(Networks({{"rewarded", {{"watchSeconds", 30}}}}, {{"rewarded", {{"fill", 0.0}}}}), Adds::AdPrefKey::Max);
    AddLoadingPanel(rig);
    rig.timer->Stop = false;
    rig.timer->DebugMode = true;
    rig.timer->TimeToEnd = rig.timer->tempTime = 8;
    rig.calling->ShowRewardedAds([] {});
    ASSERT_EQ(rig.Ads("rewarded", "show", "AppLovin"), 1);
    EXPECT_EQ(MostOnScreen(rig, 29), 1);
    EXPECT_TRUE(rig.timer->IsAdPlaying);
    EXPECT_EQ(rig.Ads("interstitial", "show"), 0);
    // After the close the hold goes and the timed interstitial comes in its turn.
    EXPECT_EQ(MostOnScreen(rig, 15), 1);
    EXPECT_EQ(rig.Ads("rewarded", "closed"), 1);
    EXPECT_FALSE(rig.timer->IsAdPlaying && !VexAds::FullScreenAds::OnScreen());
    EXPECT_EQ(rig.Ads("interstitial", "show"), 1);
}

// LevelPlay without rewarded fill used to be asked again at once, for ever.
TEST(LoadBackOff, UnfilledNetworkIsAskedAgainAfterTwoToTheNSeconds) {
    SandboxRig rig(Networks(nlohmann::json::object(), {{"rewarded", {{"fill", 0.0}}}}));
    const int before = rig.Ads("rewarded", "load", "LevelPlay");
    rig.world.Advance(600);
    const int loads = rig.Ads("rewarded", "load", "LevelPlay") - before;
    // 2 + 4 + ... + 64 s, then every 64 s: about 13 asks in ten minutes.
    EXPECT_GE(loads, 8);
    EXPECT_LE(loads, 16);
    std::vector<double> at;
    for (auto& r : rig.world.runtime().GetTrace().OfKind("ad"))
        if (r.value("event", "") == "retry" && r.value("network", "") == "LevelPlay" && r.value("format", "") == "rewarded") at.push_back(r["time"].get<double>());
    ASSERT_GE(at.size(), 7u);
    // The gaps grow (2, 4, 8 ... s plus the load's own answer time) and stop growing at 64 s.
    for (std::size_t i = 1; i + 1 < at.size() && i < 5; ++i) EXPECT_GT(at[i + 1] - at[i], at[i] - at[i - 1] + 1);
    EXPECT_NEAR(at[at.size() - 1] - at[at.size() - 2], 64.5, 1.0);
}

TEST(LoadBackOff, WaitsDoubleUpToSixtyFourSecondsAndAFillStartsOver) {
    VexAds::LoadRetry retry;
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    double now = 0;
    for (double wait : expected) {
        EXPECT_DOUBLE_EQ(retry.Failed(now), wait);
        EXPECT_FALSE(retry.Due(now + wait - 0.01));
        EXPECT_TRUE(retry.Due(now + wait));
        now += wait;
    }
    retry.Succeeded();
    EXPECT_FALSE(retry.Pending());
    EXPECT_DOUBLE_EQ(retry.Failed(now), 2);
}

// One failed load of the preferred network no longer sends every later ad to the other one.
TEST(LoadBackOff, PreferredNetworkGetsItsAdBackAfterAFailedLoad) {
    AdsRig rig({.timer = false, .prefKey = Adds::AdPrefKey::Max});
    rig.StartNetworks();
    rig.sdk.levelPlay.InterstitialReady();
    rig.sdk.max.LoadFails(AdFormat::Interstitial, kInter);
    rig.world.Step();
    const int loadsBefore = rig.Count("AppLovin", "LoadInterstitial", kInter);
    rig.world.Advance(2.2);
    EXPECT_EQ(rig.Count("AppLovin", "LoadInterstitial", kInter), loadsBefore + 1);
    rig.sdk.max.Loaded(AdFormat::Interstitial, kInter);
    rig.world.Step();
    rig.calling->ShowAds();
    EXPECT_EQ(rig.Count("AppLovin", "ShowInterstitial", kInter), 1);
    EXPECT_EQ(rig.Count("LevelPlay", "ShowInterstitial"), 0);
}

// "No ads" bought while the loading panel shows: the panel ends with no ad.
TEST(NoAdsMeansNoAds, RemoveAddsDuringTheLoadingPanelShowsNothing) {
    SandboxRig rig(BothNetworks({{"watchSeconds", 5}}));
    AddLoadingPanel(rig);
    rig.calling->ShowAdsWithADLoading(3, true);
    rig.world.Advance(1);
    rig.calling->RemoveAdds();
    rig.world.Advance(4);
    EXPECT_EQ(rig.Ads("interstitial", "show"), 0);
    EXPECT_EQ(Analytics(rig, "ad_impression"), 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(VexAds::FullScreenAds::OnScreen());
}

TEST(AnalyticsCountWhatWasSeen, ImpressionsOnDisplayAndRewardsOnTheRewardCallback) {
    struct Case {
        const char* name;
        nlohmann::json ads;
        bool rewarded;
        int impressions, rewards;
    };
    const Case cases[] = {
        {"display failure falls through to the other network",
         Networks({{"interstitial", {{"watchSeconds", 2}}}}, {{"interstitial", {{"watchSeconds", 2}, {"displayFailure", 1.0}}}}), false, 1, 0},
        {"interstitial watched", BothNetworks({{"watchSeconds", 2}}), false, 1, 0},
        {"rewarded watched", BothNetworks({{"watchSeconds", 2}}), true, 0, 1},
        {"rewarded closed early", BothNetworks({{"watchSeconds", 5}, {"viewer", "close"}, {"closeSeconds", 1}}), true, 0, 0},
        {"rewarded reward after the close", BothNetworks({{"watchSeconds", 2}, {"rewardAfterClose", 1.0}}), true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SandboxRig rig(c.ads);
        for (int i = 0; i < 3; ++i) {
            if (c.rewarded)
                rig.calling->ShowRewardedAds([] {});
            else
                rig.calling->ShowAds();
            rig.world.Advance(8);
        }
        EXPECT_EQ(Analytics(rig, "ad_impression"), 3 * c.impressions);
        EXPECT_EQ(Analytics(rig, "ad_reward"), 3 * c.rewards);
    }
}

// Every failure mode of the sandbox networks, through one scripted session: interstitials, a
// rewarded video, a trip to the background in the middle of an ad, the timed interstitial.
TEST(OneFullScreenAd, EveryFailureModeKeepsOneAdAtATimeAndReleasesEveryHold) {
    struct Case {
        const char* name;
        nlohmann::json format;
    };
    const Case cases[] = {
        {"close on background", {{"closeOnBackground", 1.0}}},
        {"stall after hidden", {{"stallAfterHidden", 1.0}}},
        {"reward missing", {{"rewardMissing", 1.0}}},
        {"reward late", {{"rewardAfterClose", 1.0}}},
        {"reward on instant close", {{"rewardOnInstantClose", 1.0}}},
        {"resume after close", {{"resumeAfterClose", 1.0}}},
        {"no fill", {{"fill", 0.0}}},
        {"display failure", {{"displayFailure", 1.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json format = c.format;
        format["watchSeconds"] = 6;
        SandboxRig rig(BothNetworks(format));
        AddLoadingPanel(rig);
        rig.timer->Stop = false;
        rig.timer->DebugMode = true;
        rig.timer->TimeToEnd = rig.timer->tempTime = 20;
        int most = 0;
        rig.calling->ShowAds();
        most = std::max(most, MostOnScreen(rig, 2));
        rig.App().SendToBackground();
        most = std::max(most, MostOnScreen(rig, 3));
        rig.App().ReturnToForeground();
        most = std::max(most, MostOnScreen(rig, 8));
        rig.calling->ShowRewardedAds([] {});
        rig.calling->ShowAdsWithADLoading(3, true);
        most = std::max(most, MostOnScreen(rig, 12));
        rig.App().SendToBackground();
        most = std::max(most, MostOnScreen(rig, 1));
        rig.App().ReturnToForeground();
        most = std::max(most, MostOnScreen(rig, 20));
        // No new timed interstitial: whatever is under way ends.
        rig.timer->Stop = true;
        most = std::max(most, MostOnScreen(rig, 40));
        EXPECT_LE(most, 1);
        // Nothing is left holding: the state, the timer's hold, the time scale.
        EXPECT_FALSE(VexAds::FullScreenAds::OnScreen());
        EXPECT_FALSE(rig.timer->IsAdPlaying);
        EXPECT_EQ(AddsCalling::TimeHolds(), 0);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        // One impression event per interstitial seen, one reward event per reward callback at most.
        EXPECT_EQ(Analytics(rig, "ad_impression"), rig.Ads("interstitial", "shown"));
        EXPECT_LE(Analytics(rig, "ad_reward"), rig.Ads("rewarded", "reward"));
        EXPECT_LE(Analytics(rig, "ad_reward"), rig.Ads("rewarded", "shown"));
    }
}

// A close that never comes: after 120 s the state, the timer's hold and the adapter's reload recover.
TEST(OneFullScreenAd, ACloseThatNeverComesIsCappedAtTwoMinutes) {
    AdsRig rig;
    rig.StartNetworks();
    rig.FillAll();
    rig.calling->ShowAds();
    ASSERT_EQ(rig.Count("LevelPlay", "ShowInterstitial"), 1);
    rig.sdk.levelPlay.Opened(LevelPlayFormat::Interstitial);
    rig.world.Advance(60);
    EXPECT_TRUE(VexAds::FullScreenAds::OnScreen());
    rig.calling->ShowAds();
    EXPECT_EQ(rig.Count("AppLovin", "ShowInterstitial", kInter), 0);
    rig.world.Advance(61);
    EXPECT_FALSE(VexAds::FullScreenAds::OnScreen());
    EXPECT_FALSE(rig.levelPlay->IsFullScreenAdShowing());
    rig.world.Advance(6);
    EXPECT_FALSE(rig.timer->IsAdPlaying);
    rig.calling->ShowAds();
    EXPECT_EQ(rig.Count("AppLovin", "ShowInterstitial", kInter), 1);
}
