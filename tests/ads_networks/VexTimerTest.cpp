/*
 * Runs the timed interstitial on a simulated clock: a countdown ends in a Timer_Ad event and a
 * notice panel, the ad shows about three seconds later, and a cooldown then drops the game's own
 * interstitial requests until the countdown starts afresh. Most tests start and fill the networks
 * first, so that an ad is ready when the countdown ends. They then advance to just before and just
 * after a deadline. The analytics counts tell whether the timer fired or a request was dropped,
 * and the timer's public fields show its state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ads/AdsManager.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "tests/ads_networks/AdsRig.h"

using namespace adsnet_test;

namespace {
bool PanelUp(AdsRig& rig) { return rig.panel->ActiveSelf(); }
}  // namespace

TEST(VexTimer, TimedInterstitialCountdownCooldownAndRestart) {
    AdsRig rig({.timeToEnd = 45, .coolDownTime = 10});
    rig.StartNetworks();
    rig.FillAll();
    // The countdown began with the first frame.
    rig.world.Advance(44.8 - rig.world.runtime().GetClock().time);
    // The clock stands at 44.8 s here; 0.3 s more takes it to 45.1 s, past the 45 s interval.
    EXPECT_EQ(rig.Analytics("Timer_Ad"), 0);
    rig.world.Advance(0.3);
    ASSERT_EQ(rig.Analytics("Timer_Ad"), 1);
    EXPECT_TRUE(rig.timer->IsInCoolDown);
    EXPECT_TRUE(PanelUp(rig));
    // The panel comes first and no ad may show yet. After 3.05 s the panel is down and the ad is
    // up.
    EXPECT_EQ(rig.Count("LevelPlay", "ShowInterstitial"), 0);
    rig.world.Advance(3.05);
    EXPECT_FALSE(PanelUp(rig));
    EXPECT_EQ(rig.Count("LevelPlay", "ShowInterstitial"), 1);
    EXPECT_TRUE(rig.timer->IsAdPlaying);

    // Requests from the game are dropped until the ad is closed, reloading and 10 s more have passed.
    rig.world.Advance(5);
    AdsManager::Interstitial_Ad();
    EXPECT_EQ(rig.Analytics("Ad_Skiped_Due_To_Timer_Ad"), 1);
    rig.sdk.levelPlay.Closed(LevelPlayFormat::Interstitial);
    rig.world.Step();
    EXPECT_FALSE(rig.timer->IsAdPlaying);
    // 9.5 s after the close the 10 s cooldown still holds; another 0.7 s makes 10.2 s and ends it.
    rig.world.Advance(9.5);
    EXPECT_TRUE(rig.timer->IsInCoolDown);
    AdsManager::Interstitial_Ad();
    EXPECT_EQ(rig.Analytics("Ad_Skiped_Due_To_Timer_Ad"), 2);
    rig.world.Advance(0.7);
    EXPECT_FALSE(rig.timer->IsInCoolDown);
    EXPECT_GT(rig.timer->tempTime, 44.0f);  // the full interval again
    // The new interval began at most a moment ago, so 44 s are not enough, while 45.5 s in total
    // are.
    rig.world.Advance(44);
    EXPECT_EQ(rig.Analytics("Timer_Ad"), 1);
    rig.world.Advance(1.5);
    EXPECT_EQ(rig.Analytics("Timer_Ad"), 2);
}

// What holds the countdown: none of these lets a 30 s timer fire in 40 s.
TEST(VexTimer, HoldConditions) {
    struct Case {
        const char* name;
        std::function<void(AdsRig&)> hold;
    };
    // The last case shows a real ad besides setting the flag, because the timer is expected to
    // drop the flag when no network ad is on screen.
    const Case cases[] = {
        {"switched off", [](AdsRig& r) { r.timer->StopTimer(); }},
        {"50 % pacing", [](AdsRig& r) { r.adds->Ads = Adds::AdsPercentage::P50; }},
        {"first scene",
         [](AdsRig& r) {
             // An empty scene loaded under the first build scene's path becomes the active one.
             // Additive loading keeps the rig's own objects, the timer among them, alive.
             auto& sm = r.world.runtime().Scenes();
             sm.SetActiveScene(sm.LoadSceneFromJson({{"objects", nlohmann::json::array()}}, sm.BuildScenes().at(0),
                                                    engine::LoadSceneMode::Additive));
         }},
        {"input focus lost", [](AdsRig& r) { r.world.runtime().SendApplicationFocus(false); }},
        {"game paused", [](AdsRig& r) { r.world.runtime().GetClock().timeScale = 0; }},
        {"ad playing", [](AdsRig& r) { r.timer->IsAdPlaying = true; r.max->ShowInterstitial(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig rig({.timeToEnd = 30});
        rig.StartNetworks();
        rig.FillAll();
        c.hold(rig);
        rig.world.Advance(40);
        EXPECT_EQ(rig.Analytics("Timer_Ad"), 0);
    }
}

TEST(VexTimer, FirstSceneCountsDownInDebugMode) {
    AdsRig rig({.timeToEnd = 10});
    auto& sm = rig.world.runtime().Scenes();
    sm.SetActiveScene(sm.LoadSceneFromJson({{"objects", nlohmann::json::array()}}, sm.BuildScenes().at(0), engine::LoadSceneMode::Additive));
    // Guards the premise: in a scene with another index the countdown would run anyway and the
    // test would prove nothing about debug mode.
    ASSERT_EQ(sm.ActiveScene().BuildIndex(), 0);
    rig.timer->Debug();
    rig.world.Advance(10.5);
    EXPECT_EQ(rig.Analytics("Timer_Ad"), 1);
}

TEST(VexTimer, ARewardedVideoRestartsTheCountdown) {
    AdsRig rig({.timeToEnd = 45});
    rig.StartNetworks();
    rig.FillAll();
    rig.world.Advance(30);
    rig.calling->ShowRewardedAds([] {});
    // Checked without a step, so the request itself resets the countdown. At most 15 s were left,
    // and the 30 s after the close would otherwise have fired it.
    EXPECT_FLOAT_EQ(rig.timer->tempTime, 45.0f);
    rig.sdk.levelPlay.Closed(LevelPlayFormat::Rewarded);
    rig.world.Advance(30);
    EXPECT_EQ(rig.Analytics("Timer_Ad"), 0);
}

TEST(VexTimer, ARefusedTimedInterstitialStillCoolsDownAndEnds) {
    AdsRig rig({.graceOver = false, .timeToEnd = 20, .coolDownTime = 2});
    // Together with graceOver = false this makes the rig refuse the interstitial, although the
    // networks are filled.
    AddIds::Get().AdsMissCount = 1;
    rig.StartNetworks();
    rig.FillAll();
    // The 4.6 s allow for countdown time already used during set-up, so these 15.5 s end just past
    // the 20 s mark.
    rig.world.Advance(20 - 4.6 + 0.1);
    ASSERT_EQ(rig.Analytics("Timer_Ad"), 1);
    EXPECT_TRUE(rig.timer->IsInCoolDown);
    EXPECT_EQ(rig.Count("LevelPlay", "ShowInterstitial"), 0);
    // Panel time of about 3 s plus 2 s of cooldown: 4.8 s is still inside, 5.3 s is outside.
    rig.world.Advance(3.1 + 2 - 0.3);
    EXPECT_TRUE(rig.timer->IsInCoolDown);
    rig.world.Advance(0.5);
    EXPECT_FALSE(rig.timer->IsInCoolDown);
}

// An attempt that puts no network ad on screen must not hold the cooldown for the rest of the run.
TEST(VexTimer, CooldownEndsWhenTheAttemptLeftNoAdOnScreen) {
    struct Case {
        const char* name;
        bool adapters;
    };
    for (const Case& c : {Case{"networks never initialised", true}, Case{"no network adapters at all", false}}) {
        SCOPED_TRACE(c.name);
        AdsRig rig({.timeToEnd = 10, .coolDownTime = 1});
        if (!c.adapters) {
            // Done before the first step, so the timer never runs a frame with adapters. The rig's
            // two pointers must not be used after this.
            engine::Object::DestroyImmediate(rig.max);
            engine::Object::DestroyImmediate(rig.levelPlay);
        }
        rig.world.Step();
        rig.world.Advance(10.2);
        ASSERT_EQ(rig.Analytics("Timer_Ad"), 1);
        rig.world.Advance(3.2);
        EXPECT_TRUE(rig.timer->IsAdPlaying || !c.adapters || rig.timer->IsInCoolDown);
        // Room for the idle hold and the 1 s cooldown, with half a second to spare.
        rig.world.Advance(VexAds::VexTimer::kIdleHoldSeconds + 1.5);
        EXPECT_FALSE(rig.timer->IsAdPlaying);
        EXPECT_FALSE(rig.timer->IsInCoolDown);
        // And the game's own interstitials go through again.
        AdsManager::Interstitial_Ad();
        EXPECT_EQ(rig.Analytics("Ad_Skiped_Due_To_Timer_Ad"), 0);
        // Allows for another idle hold before the full 10 s countdown.
        rig.world.Advance(VexAds::VexTimer::kIdleHoldSeconds + 10 + 1);
        EXPECT_EQ(rig.Analytics("Timer_Ad"), 2);
    }
}

TEST(VexTimer, RemoteValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float timee, cool;
        bool stop;
        float timeToEnd, coolDown;
    };
    // An unusable interval stops the timer and the cooldown sent with it is ignored: those rows
    // pass 10 yet expect 0.1. An unusable cooldown only becomes 0 and the interval still counts.
    const Case cases[] = {
        {"45 and 10", 45, 10, false, 45, 10},
        {"zero switches off", 0, 10, true, 30, 0.1f},
        {"negative switches off", -5, 10, true, 30, 0.1f},
        {"not a number switches off", nan, 10, true, 30, 0.1f},
        {"infinite switches off", inf, 10, true, 30, 0.1f},
        {"negative cooldown is none", 45, -3, false, 45, 0},
        {"unusable cooldown is none", 45, nan, false, 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::World world;
        auto& timer = world.Add<VexAds::VexTimer>("Timer");
        timer.getTimeFromJson(c.timee, c.cool);
        // No frame runs in between, so these are the values the call itself leaves, with tempTime
        // already at the full interval.
        EXPECT_EQ(timer.Stop, c.stop);
        EXPECT_FLOAT_EQ(timer.TimeToEnd, c.timeToEnd);
        EXPECT_FLOAT_EQ(timer.tempTime, c.timeToEnd);
        EXPECT_FLOAT_EQ(timer.CoolDownTime, c.coolDown);
    }
}
