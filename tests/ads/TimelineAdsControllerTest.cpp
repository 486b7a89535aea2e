// The cutscene ad break: the overlay with running time, the one-time hint at the skip button,
// and the interstitial asked for on a skip only where the cutscene and the ad rate allow it.
#include <gtest/gtest.h>

#include "ads/TimelineAdsController.h"
#include "ads/VexPlayable.h"
#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ads/AdsTestKit.h"

namespace {

using engine::GameObject;
using engine::Ref;

// The ad objects, the overlay with its two buttons, hint and dimming, and one 45-second cutscene.
struct CutsceneAds : adstest::AdsWorld {
    // These are plain pointers to objects that the world in the base class owns; the fixture never
    // deletes them, and they go stale if a test destroys the object behind them.
    TimelineAdsController* controller = nullptr;
    GameObject* panel = nullptr;
    GameObject* hint = nullptr;
    engine::Image* bg = nullptr;
    engine::Text* duration = nullptr;
    engine::Button* skip = nullptr;
    engine::Button* bigSkip = nullptr;

    // The base constructor has already built the facade and registered both networks when this
    // body runs. Max gets one ready interstitial and LevelPlay none, so an ad that a skip brings
    // up can come only from Max.
    CutsceneAds() {
        RegisterAllTypes();
        Seasoned();
        max.interstitialReady = true;
        panel = &world.Create("TimelinePanel");
        panel->SetActive(false);
        hint = &world.Create("SkipHint");
        hint->SetActive(false);
        bg = &world.Create("Dim").AddComponent<engine::Image>();
        duration = &world.Create("Duration").AddComponent<engine::Text>();
        skip = &world.Create("Skip").AddComponent<engine::Button>();
        bigSkip = &world.Create("SkipBig").AddComponent<engine::Button>();
        GameObject& go = world.Create("CutsceneAds");
        // The object stays inactive until the six references are set, so the controller is fully
        // wired by the time it is activated.
        go.SetActive(false);
        controller = &go.AddComponent<TimelineAdsController>();
        controller->timelinePanel = Ref<GameObject>(panel);
        controller->Toturial = Ref<GameObject>(hint);
        controller->BgImage = Ref<engine::Image>(bg);
        controller->DurationTxt = Ref<engine::Text>(duration);
        controller->SkipBtn = Ref<engine::Button>(skip);
        controller->SkipBigBtn = Ref<engine::Button>(bigSkip);
        go.SetActive(true);
        world.Step();
    }
    engine::PlayableDirector& Cutscene(bool canPlayAd, double seconds = 45) {
        GameObject& go = world.Create("Cutscene");
        // Same order as for the controller: duration and CanPlayAd are in place before the
        // cutscene becomes active.
        go.SetActive(false);
        auto& d = go.AddComponent<engine::PlayableDirector>();
        d.authoredDuration = seconds;
        go.AddComponent<VexPlayable>().CanPlayAd = canPlayAd;
        go.SetActive(true);
        world.Step();
        return d;
    }
    // Counts ads put on screen, not calls made. Showing one clears interstitialReady, so the count
    // stays at 1 until a test sets the flag again; the Timeline_Skipped count is checked beside it
    // for that reason.
    int Requests() { return max.interstitialsShown; }
};

TEST(TimelineAdsController, FirstCutsceneOffersTheHintAndItsSkipAsksForNoAdLaterOnesDo) {
    CutsceneAds w;
    auto& first = w.Cutscene(true);
    first.Play();
    w.world.Step();
    EXPECT_TRUE(w.panel->ActiveSelf());
    EXPECT_TRUE(w.hint->ActiveSelf());
    EXPECT_TRUE(w.bg->Enabled());
    EXPECT_EQ(w.controller->MissCount, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("T_Toturial"), 1);
    w.skip->onClick.Invoke();
    EXPECT_FALSE(w.panel->ActiveSelf());
    // Skipping moves the playhead to 0.1 seconds before the end instead of stopping the director:
    // 45 - 0.1 = 44.9. The 0.2 seconds advanced below then carry it past the end, which gives the
    // normal stop and its clean-up.
    EXPECT_NEAR(first.time(), 44.9, 1e-9);
    EXPECT_EQ(w.Requests(), 0) << "hint offered: no skip ad";
    w.world.Advance(0.2);
    EXPECT_EQ(first.state(), engine::PlayState::Stopped) << "finishes on its own";
    EXPECT_FALSE(w.hint->ActiveSelf()) << "withdrawn at the stop";
    EXPECT_FALSE(w.bg->Enabled());
    EXPECT_EQ(w.controller->MissCount, 1);
    EXPECT_TRUE(w.world.runtime().GetLog().Contains("Cutscene started!"));
    EXPECT_TRUE(w.world.runtime().GetLog().Contains("Cutscene ended!"));

    // Max still has its ad ready, since the first skip asked for none. With T_Toturial now stored
    // as 1, this cutscene shows no hint and its skip may ask.
    auto& second = w.Cutscene(true);
    second.Play();
    w.world.Step();
    EXPECT_FALSE(w.hint->ActiveSelf());
    w.bigSkip->onClick.Invoke();
    w.skip->onClick.Invoke();  // a second press on the way out
    EXPECT_EQ(w.Requests(), 1) << "one interstitial for one skip";
    EXPECT_EQ(w.Count("Timeline_Skipped"), 1);
}

TEST(TimelineAdsController, SkipAsksForAnAdOnlyWhenTheCutsceneAllowsItAtFullRate) {
    struct Case {
        const char* name;
        bool canPlayAd;
        Adds::AdsPercentage rate;
        bool hintSeen;
        int requests;
    };
    // The first row meets every condition; each later row changes just one of them, so a failure
    // points at the rule that broke.
    for (const Case& c : {Case{"allowed_full_rate", true, Adds::AdsPercentage::P100, true, 1},
                          Case{"half_rate", true, Adds::AdsPercentage::P50, true, 0},
                          Case{"cutscene_without_ads", false, Adds::AdsPercentage::P100, true, 0},
                          Case{"hint_not_seen_yet", true, Adds::AdsPercentage::P100, false, 0}}) {
        SCOPED_TRACE(c.name);
        CutsceneAds w;
        // Must be stored before Play, because a cutscene that starts without it offers the hint,
        // and that alone rules out the ad.
        if (c.hintSeen) engine::PlayerPrefs::SetInt("T_Toturial", 1);
        w.adds->Ads = c.rate;
        auto& d = w.Cutscene(c.canPlayAd);
        d.Play();
        w.world.Step();
        w.controller->SkipCutscene();
        EXPECT_EQ(w.Requests(), c.requests);
        // The event goes with the ad request, not with the skip itself: rows that expect no ad
        // expect no event either.
        EXPECT_EQ(w.Count("Timeline_Skipped"), c.requests);
    }
}

TEST(TimelineAdsController, SkipHappensWithoutAnyAdFacade) {
    CutsceneAds w;
    engine::PlayerPrefs::SetInt("T_Toturial", 1);
    // Adds and the analytics sink sit on the same object and go with it, so w.adds and w.calling
    // must not be used after this line.
    engine::Object::DestroyImmediate(&w.calling->GetGameObject());
    auto& d = w.Cutscene(true);
    d.Play();
    w.world.Step();
    w.controller->SkipCutscene();
    w.world.Advance(0.2);
    EXPECT_EQ(d.state(), engine::PlayState::Stopped);
    EXPECT_FALSE(w.panel->ActiveSelf());
}

TEST(TimelineAdsController, OverlayShowsTheRunningTime) {
    CutsceneAds w;
    auto& d = w.Cutscene(true);
    d.Play();
    d.Pause();
    // The pause keeps the step from moving the time. 12.7 seconds reads 00:12, cut down and not
    // rounded up to 00:13.
    d.SetTime(12.7);
    w.world.Step();
    EXPECT_EQ(w.duration->text, "00:12 / 00:45");
}

TEST(VexPlayable, WithoutADirectorItReportsNothing) {
    CutsceneAds w;
    GameObject& go = w.world.Create("NoDirector");
    // PlayOnAwake asks for a start by itself, and the two steps give it time to happen; lacking a
    // PlayableDirector, it must leave the controller idle.
    go.AddComponent<VexPlayable>().PlayOnAwake = true;
    w.world.Step(2);
    EXPECT_FALSE(w.controller->IsTimelinePlaying);
    EXPECT_FALSE(w.world.runtime().GetLog().Contains("Cutscene started!"));
}

}  // namespace
