/*
 * Checks the simulated ad networks: what they answer to loads, shows and banner calls, how long
 * they take, and how the configured failure modes change the callbacks. The usual path is to build
 * a World, configure the sandbox, initialise a network, load, advance past the load time, show,
 * advance again and compare the names in CallbackLog. FillPattern, Impressions and Shown wrap that
 * path for tests that repeat it. Callbacks arrive in frames, so times are checked against a bound
 * or with a small tolerance, and Advance calls stop a little before or after the moment of
 * interest.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"
#include "engine/sdk/SandboxNetworks.h"
#include "engine/services/AppState.h"
#include "engine/services/Application.h"
#include "engine/time/Time.h"
#include "tests/engine/sdk/SdkTestSupport.h"

namespace engine::testing {
namespace {

using sdk::AdFormat;
using sdk::LevelPlayAds;
using sdk::MaxAds;
using Json = nlohmann::json;

// Keeps both kinds of message in one list, so a test can check the order between focus and pause.
struct PauseProbe : Behaviour {
    std::vector<std::string> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "unpause"); }
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
};

TEST(SandboxMax, InitialisesAfterItsDelayAndOnlyWithAKey) {
    World world;
    ConfigureAds(Json::parse(R"({"sandbox": {"AppLovin": {"initSeconds": 1.0}}})"));
    CallbackLog log;
    // Without a key this request comes to nothing, but it must not block the later one that has a
    // key.
    MaxAds::InitialiseSdk();
    world.Advance(2);
    EXPECT_FALSE(MaxAds::IsInitialised());
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(world.runtime().GetLog().Contains("AppLovin sandbox: no SDK key was set; the SDK stays uninitialised"));

    const double start = world.runtime().GetClock().realtime;
    MaxAds::SetSdkKey("key");
    MaxAds::InitialiseSdk();
    MaxAds::InitialiseSdk();  // a second request while initialising changes nothing
    // 0.9 s falls short of the 1 s delay and 1.1 s is past it, which brackets the moment without
    // relying on the frame length.
    world.Advance(0.9);
    EXPECT_FALSE(MaxAds::IsInitialised());
    world.Advance(0.2);
    EXPECT_TRUE(MaxAds::IsInitialised());
    ASSERT_EQ(log.Names(), std::vector<std::string>{"max.initialised"});
    // Delivery waits for a frame, so the callback may come slightly late but must not come early.
    EXPECT_GE(log.entries[0].realtime - start, 1.0);
}

TEST(SandboxMax, LoadsAnswerAfterTheirLatencyWithTheConfiguredFill) {
    World world;
    // The two formats get different answers: the interstitial fills after 1 s, while a fill of 0
    // makes each rewarded load fail.
    ConfigureAds(Json::parse(R"({"sandbox": {"AppLovin": {"interstitial": {"loadSeconds": 1.0}, "rewarded": {"fill": 0}}}})"));
    CallbackLog log;
    MaxAds::LoadInterstitial("inter");  // before initialisation
    // A load before initialisation is not kept for later; it fails with code 1 in the next frame.
    world.Step();
    EXPECT_EQ(log.Names(), std::vector<std::string>{"max.interstitial.loadFailed inter 1"});
    InitMax(world);
    log.Clear();
    Time::SetTimeScale(0);  // the networks run on real time: a paused game still gets its answers
    MaxAds::LoadInterstitial("inter");
    MaxAds::LoadInterstitial("inter");  // already loading: no second answer
    MaxAds::LoadRewarded("rv");
    // 0.95 s is just short of the interstitial's 1 s but past the rewarded load time, so only the
    // failure, code 204, is in the log. The next 0.1 s brings the total to 1.05 s.
    world.Advance(0.95);
    EXPECT_FALSE(MaxAds::IsInterstitialReady("inter"));
    EXPECT_EQ(log.Names(), std::vector<std::string>{"max.rewarded.loadFailed rv 204"});
    world.Advance(0.1);
    EXPECT_TRUE(MaxAds::IsInterstitialReady("inter"));
    EXPECT_FALSE(MaxAds::IsRewardedReady("rv"));
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"max.rewarded.loadFailed rv 204", "max.interstitial.loaded inter"}));
}

// Which of 16 units fill, as "L" (loaded) and "F" (failed), for a seed.
std::string FillPattern(std::uint64_t seed, bool drawGameRandom, std::vector<float>* game = nullptr) {
    // A new World for each call starts the random sequences over, so patterns from separate calls
    // can be compared.
    World world;
    ConfigureAds({{"sandbox", {{"AppLovin", {{"seed", seed}, {"interstitial", {{"fill", 0.5}}}}}}}});
    CallbackLog log;
    InitMax(world);
    for (int i = 0; i < 16; ++i) {
        MaxAds::LoadInterstitial("u" + std::to_string(i));
        // Game draws fall between the loads here. If both used one generator, the fill pattern and
        // the game's numbers would disturb each other.
        if (drawGameRandom && game) game->push_back(Random::value());
    }
    // The loads of different units run side by side, so one wait of 0.6 s covers all sixteen.
    world.Advance(0.6);
    if (!drawGameRandom && game)
        for (int i = 0; i < 16; ++i) game->push_back(Random::value());
    std::string pattern;
    for (int i = 0; i < 16; ++i) pattern += MaxAds::IsInterstitialReady("u" + std::to_string(i)) ? "L" : "F";
    return pattern;
}

TEST(SandboxMax, DecisionsRepeatForASeedAndLeaveTheGamesRandomSequenceAlone) {
    std::vector<float> withAds, withoutAds;
    // Seed 7 runs once with game draws mixed in and once without, and the patterns must match;
    // seed 8 must give another one.
    const std::string a = FillPattern(7, true, &withAds);
    EXPECT_EQ(a, FillPattern(7, false));
    EXPECT_NE(a, FillPattern(8, false));
    // With both letters present, the pattern really reflects draws; a constant one would repeat
    // for any seed.
    EXPECT_NE(a.find('L'), std::string::npos);
    EXPECT_NE(a.find('F'), std::string::npos);
    {
        // The reference: sixteen draws in a World where no ad call is made. Equal lists mean that
        // the ads took nothing from the game's sequence.
        World world;
        for (int i = 0; i < 16; ++i) withoutAds.push_back(Random::value());
    }
    EXPECT_EQ(withAds, withoutAds);
}

// Ten rewarded impressions with every failure mode at one half: what the game is told, in order.
std::vector<std::string> Impressions(std::uint64_t seed) {
    World world;
    // The display fails in 0.3 of the shows; the three reward modes each have a share of 0.5, so
    // several can meet in one impression.
    ConfigureAds({{"sandbox",
                   {{"AppLovin",
                     {{"seed", seed},
                      {"rewarded",
                       {{"watchSeconds", 1}, {"displayFailure", 0.3}, {"rewardMissing", 0.5}, {"rewardAfterClose", 0.5}, {"rewardOnInstantClose", 0.5}}}}}}}});
    CallbackLog log;
    InitMax(world);
    for (int i = 0; i < 10; ++i) {
        // A show uses the ad up, so each round loads again.
        MaxAds::LoadRewarded("rv");
        world.Advance(0.6);
        MaxAds::ShowRewarded("rv");
        // Longer than the 1 s of watching, so an impression, late reward included, has time to end
        // before the next one begins.
        world.Advance(1.5);
        // This marker separates the impressions. Without it, a callback that moved from one
        // impression to the next could leave the list unchanged.
        log.entries.push_back({"--", 0, 0});
    }
    return log.Names();
}

TEST(SandboxMax, AWholeRunOfImpressionsRepeatsForASeed) {
    const auto a = Impressions(11);
    // Whole lists are compared, so the order of callbacks has to repeat as well as the outcomes.
    EXPECT_EQ(a, Impressions(11));
    EXPECT_NE(a, Impressions(12));
    // With these shares every outcome turns up among ten impressions.
    for (const char* name : {"max.rewarded.displayFailed rv 3", "max.rewarded.reward rv", "max.rewarded.hidden rv"})
        EXPECT_NE(std::find(a.begin(), a.end(), name), a.end()) << name;
}

// A first-network rewarded ad made ready with these settings and shown; returns the log.
struct Shown {
    // Declaration order matters: the World is built before the log and destroyed after it, as in
    // the tests that declare both themselves.
    World world;
    CallbackLog log;
    double shownAt = 0;
    // Returns right after the show call, before another frame runs, so even the displayed callback
    // is still to come and a test can add objects that will see it.
    explicit Shown(const Json& rewarded, AdFormat format = AdFormat::Rewarded) {
        ConfigureAds({{"sandbox", {{"AppLovin", {{format == AdFormat::Rewarded ? "rewarded" : "interstitial", rewarded}}}}}});
        InitMax(world);
        if (format == AdFormat::Rewarded)
            MaxAds::LoadRewarded("rv");
        else
            MaxAds::LoadInterstitial("in");
        world.Advance(0.6);
        // Drops the initialisation and load callbacks, so the lists in the tests begin with the
        // show.
        log.Clear();
        shownAt = world.runtime().GetClock().realtime;
        if (format == AdFormat::Rewarded)
            MaxAds::ShowRewarded("rv");
        else
            MaxAds::ShowInterstitial("in");
    }
    // Seconds from the show to the named callback, or -1 when it is not in the log. A check with
    // only an upper bound would pass on -1, so it needs a check of the names beside it.
    double At(const std::string& name) const {
        auto* e = log.Find(name);
        return e ? e->realtime - shownAt : -1;
    }
};

TEST(SandboxMax, AViewerWhoWatchesGetsTheRewardThenTheClose) {
    Shown s(Json::parse(R"({"watchSeconds": 3})"));
    EXPECT_FALSE(MaxAds::IsRewardedReady("rv"));  // the show used the ad up
    s.world.Advance(2.9);
    EXPECT_EQ(s.log.Names(), std::vector<std::string>{"max.rewarded.displayed rv"});
    ASSERT_EQ(sdk::SandboxViews().size(), 1u);
    EXPECT_TRUE(sdk::SandboxViews()[0].fullscreen);
    // 2.9 s of the 3 s are over, which leaves about 0.1 s; the tolerance allows for the frame
    // length.
    EXPECT_NEAR(sdk::SandboxViews()[0].remaining, 0.1, 0.05);
    // Passes the 3 s mark, where the reward has to come before the close.
    s.world.Advance(0.2);
    EXPECT_EQ(s.log.Names(), (std::vector<std::string>{"max.rewarded.displayed rv", "max.rewarded.reward rv", "max.rewarded.hidden rv"}));
    EXPECT_GE(s.At("max.rewarded.hidden rv"), 3.0);
    EXPECT_TRUE(sdk::SandboxViews().empty());
}

TEST(SandboxMax, ViewerClosingEarlyClickingAndFailedDisplays) {
    {
        // The viewer leaves after 1 s of a 5 s ad, so the close comes without a reward.
        Shown s(Json::parse(R"({"viewer": "close", "closeSeconds": 1, "watchSeconds": 5})"));
        s.world.Advance(1.2);
        EXPECT_EQ(s.log.Names(), (std::vector<std::string>{"max.rewarded.displayed rv", "max.rewarded.hidden rv"}));
        // Runs past the full 5 s as well, to show that no reward follows later.
        s.world.Advance(5);
        EXPECT_EQ(s.log.Find("max.rewarded.reward rv"), nullptr);
    }
    {
        // A click does not end the ad: it comes at 1 s, and the reward and the close still follow
        // at 2 s.
        Shown s(Json::parse(R"({"viewer": "click", "clickSeconds": 1, "watchSeconds": 2})"));
        s.world.Advance(2.2);
        EXPECT_EQ(s.log.Names(), (std::vector<std::string>{"max.rewarded.displayed rv", "max.rewarded.clicked rv", "max.rewarded.reward rv",
                                                           "max.rewarded.hidden rv"}));
        EXPECT_NEAR(s.At("max.rewarded.clicked rv"), 1.0, 0.05);
    }
    {
        // A share of 1 makes the failure certain. Code 3 reports an ad that could not be
        // displayed, and code 2, further down, a show with nothing ready.
        Shown s(Json::parse(R"({"displayFailure": 1.0})"), AdFormat::Interstitial);
        s.world.Advance(0.1);
        EXPECT_EQ(s.log.Names(), std::vector<std::string>{"max.interstitial.displayFailed in 3"});
        EXPECT_FALSE(MaxAds::IsInterstitialReady("in"));
        MaxAds::ShowInterstitial("in");  // nothing ready
        s.world.Step(2);
        EXPECT_EQ(s.log.Names().back(), "max.interstitial.displayFailed in 2");
    }
}

TEST(SandboxMax, TheViewersButtonsCloseAndTapTheAdOnScreen) {
    Shown s(Json::parse(R"({"watchSeconds": 5})"));
    s.world.Advance(1);
    // The tap has to come first, since closing takes the ad off the screen. The second close
    // returns false because nothing is left to close.
    EXPECT_TRUE(sdk::SandboxClickAd());
    EXPECT_TRUE(sdk::SandboxCloseAd());  // before the countdown ends: no reward
    EXPECT_FALSE(sdk::SandboxCloseAd());
    s.world.Step(2);
    EXPECT_EQ(s.log.Names(), (std::vector<std::string>{"max.rewarded.displayed rv", "max.rewarded.clicked rv", "max.rewarded.hidden rv"}));
}

// Each mode is set to 1, so it happens without depending on a draw or a seed.
TEST(SandboxFailureModes, RewardMissingLateOrOnAnAdClosedAtOnce) {
    {
        // Watched to the end, and still no reward within twice the watch time.
        Shown s(Json::parse(R"({"watchSeconds": 1, "rewardMissing": 1})"));
        s.world.Advance(2);
        EXPECT_EQ(s.log.Names(), (std::vector<std::string>{"max.rewarded.displayed rv", "max.rewarded.hidden rv"}));
    }
    {
        Shown s(Json::parse(R"({"watchSeconds": 1, "rewardAfterClose": 1})"));
        s.world.Advance(2);
        EXPECT_EQ(s.log.Names(), (std::vector<std::string>{"max.rewarded.displayed rv", "max.rewarded.hidden rv", "max.rewarded.reward rv"}));
        // The late reward comes in a later frame than the close, so a game cannot treat the hidden
        // callback as the final word on a reward.
        EXPECT_GT(s.log.entries[2].frame, s.log.entries[1].frame);
    }
    {
        // The ad would take 5 s, yet all its callbacks are in after 0.2 s, with the reward before
        // the close.
        Shown s(Json::parse(R"({"watchSeconds": 5, "rewardOnInstantClose": 1})"));
        s.world.Advance(0.2);
        EXPECT_EQ(s.log.Names(), (std::vector<std::string>{"max.rewarded.displayed rv", "max.rewarded.reward rv", "max.rewarded.hidden rv"}));
    }
}

TEST(SandboxFailureModes, GoingToTheBackgroundClosesTheAdWithoutARewardOrPausesIt) {
    // Shares of 0 and 1 fix the outcome both ways, so one sequence of steps tests closing and
    // pausing.
    for (double share : {0.0, 1.0}) {
        SCOPED_TRACE(share);
        Shown s({{"watchSeconds", 3}, {"closeOnBackground", share}});
        s.world.Advance(1);
        AppState::Current().SendToBackground();
        s.world.Advance(0.5);
        AppState::Current().ReturnToForeground();
        s.world.Advance(3);
        if (share == 1.0) {
            EXPECT_EQ(s.log.Names(), (std::vector<std::string>{"max.rewarded.displayed rv", "max.rewarded.hidden rv"}));
            // The app is away from 1.0 s to 1.5 s after the show, so this bound ties the close to
            // the absence and not to the 3 s of watching.
            EXPECT_LT(s.At("max.rewarded.hidden rv"), 2.0);
        } else {
            // The ad stood still while the app was away: 3 s of watching end 3.5 s after the show.
            EXPECT_EQ(s.log.Names(), (std::vector<std::string>{"max.rewarded.displayed rv", "max.rewarded.reward rv", "max.rewarded.hidden rv"}));
            EXPECT_NEAR(s.At("max.rewarded.hidden rv"), 3.5, 0.05);
        }
    }
}

TEST(SandboxFailureModes, ALoadAfterAShowRightAfterTheAppWasHiddenNeverCompletes) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        World world;
        ConfigureAds(Json::parse(R"({"sandbox": {"LevelPlay": {"stallAfterHidden": 1, "interstitial": {"watchSeconds": 1}}}})"));
        CallbackLog log;
        InitLevelPlay(world);
        LevelPlayAds::LoadInterstitial();
        world.Advance(0.6);
        // Only the hidden case leaves the foreground; its show then comes 0.5 s after the return.
        if (hidden) {
            AppState::Current().SendToBackground();
            world.Step();
            AppState::Current().ReturnToForeground();
        } else {
            world.Advance(1.5);  // back long before: outside the window
        }
        world.Advance(0.5);
        LevelPlayAds::ShowInterstitial();
        // Covers the 1 s ad, so it is closed before the next load is requested.
        world.Advance(1.2);
        log.Clear();
        LevelPlayAds::LoadInterstitial();
        world.Advance(3);
        if (hidden) {
            // Three seconds bring neither ready nor a failure. A game that waits for an answer
            // would wait for good, so it needs a timeout of its own.
            EXPECT_TRUE(log.entries.empty());
            LevelPlayAds::LoadInterstitial();  // a later load starts over
            world.Advance(0.6);
        }
        // Both cases end with exactly one answer: from the first load after the show if the app
        // stayed in front, from the second if it was hidden.
        EXPECT_EQ(log.Names(), std::vector<std::string>{"lp.interstitial.ready"});
    }
}

TEST(SandboxFailureModes, TheAppIsPausedWhileTheAdShowsAndResumedAfterItCloses) {
    Shown s(Json::parse(R"({"watchSeconds": 1, "resumeAfterClose": 1})"), AdFormat::Interstitial);
    // The show was requested but no frame has run since, so the probe is in place before the pause
    // messages go out.
    auto& probe = s.world.Add<PauseProbe>("Probe");
    s.world.Advance(0.5);
    // Focus goes before the pause and comes back after the unpause, so the two pairs nest.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"blur", "pause"}));
    // The game was told to pause because of the ad; the app itself did not go to the background.
    EXPECT_FALSE(AppState::Current().InBackground());
    // 1.5 s after the show in total, so the 1 s ad has closed and the app has resumed.
    s.world.Advance(1);
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"blur", "pause", "unpause", "focus"}));
    ASSERT_NE(s.log.Find("max.interstitial.hidden in"), nullptr);
}

TEST(SandboxMax, BannersAndTheMediumRectangleLayOutWhereTheyArePut) {
    World world;
    auto& device = world.runtime().Get<PlatformService>().device;
    device.SetScreenSize(1080, 1920);
    device.SetDpi(480);  // density 3: a 360 x 640 point phone
    ConfigureAds(Json::parse(R"({"sandbox": {"AppLovin": {"banner": {"viewer": "click", "clickSeconds": 1}}}})"));
    InitMax(world);
    CallbackLog log;
    EXPECT_FLOAT_EQ(MaxAds::GetScreenDensity(), 3.0f);
    // The height follows the width given, in points: 50 for a phone's 320 and 90 for a tablet's
    // 728.
    EXPECT_FLOAT_EQ(MaxAds::GetAdaptiveBannerHeight(320), 50);
    EXPECT_FLOAT_EQ(MaxAds::GetAdaptiveBannerHeight(728), 90);
    MaxAds::CreateBanner("left", sdk::BannerPosition::TopLeft);
    MaxAds::SetBannerWidth("left", 160);
    MaxAds::CreateBanner("right", sdk::BannerPosition::TopRight);
    MaxAds::SetBannerWidth("right", 160);
    MaxAds::CreateMediumRect("mrec", sdk::BannerPosition::BottomLeft);
    MaxAds::ShowBanner("left");
    MaxAds::ShowBanner("right");
    world.Advance(0.6);
    // The medium rectangle loads even though nobody has shown it yet.
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"max.banner.loaded left", "max.banner.loaded right", "max.mrec.loaded mrec"}));
    sdk::ScreenRect r = MaxAds::GetBannerLayout("right");
    // The layout is in points, not pixels: 360 of screen width less 160 of banner puts the right
    // one at x = 200.
    EXPECT_FLOAT_EQ(r.x, 200);
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_FLOAT_EQ(r.width, 160);
    EXPECT_FLOAT_EQ(r.height, 50);
    // The medium rectangle is on screen only once shown.
    EXPECT_EQ(sdk::SandboxViews().size(), 2u);
    // No frame is needed: the view is listed as soon as the call returns.
    MaxAds::ShowMediumRect("mrec");
    auto views = sdk::SandboxViews();
    ASSERT_EQ(views.size(), 3u);
    auto mrec = std::find_if(views.begin(), views.end(), [](const sdk::SandboxView& v) { return v.format == AdFormat::MRec; });
    ASSERT_NE(mrec, views.end());
    EXPECT_FLOAT_EQ(mrec->rect.x, 0);
    // The rectangle is 250 points high, so its top edge lies at 640 - 250 = 390 when it rests on
    // the bottom.
    EXPECT_FLOAT_EQ(mrec->rect.y, 640 - 250);
    log.Clear();
    world.Advance(1.0);  // the viewer taps each banner once
    EXPECT_NE(log.Find("max.banner.clicked left"), nullptr);
    // A tap on a banner also reports that it expanded.
    EXPECT_NE(log.Find("max.banner.expanded left"), nullptr);
    // The configured viewer taps banners only, so the rectangle is tapped by hand, named by
    // network, format and unit.
    EXPECT_TRUE(sdk::SandboxClickView(sdk::Network::AppLovin, AdFormat::MRec, "mrec"));
    MaxAds::DestroyBanner("left");
    // Hidden before a frame has run, yet the click that came first must still reach the game.
    MaxAds::HideMediumRect("mrec");
    world.Step(2);
    EXPECT_NE(log.Find("max.mrec.clicked mrec"), nullptr);
    // Each view coming on screen is an impression in the trace.
    std::vector<std::string> shown;
    for (auto& r : world.runtime().GetTrace().OfKind("ad"))
        if (r.value("event", "") == "shown") shown.push_back(r.value("format", "") + " " + r.value("unit", ""));
    EXPECT_EQ(shown, (std::vector<std::string>{"banner left", "banner right", "mrec mrec"}));
    // The left banner is destroyed and the rectangle hidden, so the right banner is the one that
    // remains.
    EXPECT_EQ(sdk::SandboxViews().size(), 1u);
    // Asking for the layout of a destroyed banner gives a width of 0 and no error.
    EXPECT_FLOAT_EQ(MaxAds::GetBannerLayout("left").width, 0);
}

TEST(SandboxLevelPlay, InitialisesWithAnAppKeyAndReportsItsIntegration) {
    World world;
    CallbackLog log;
    // An empty key counts as no key: a log message and no callback, and a later Init with a key
    // still works.
    LevelPlayAds::Init("");
    world.Advance(1);
    EXPECT_FALSE(LevelPlayAds::IsInitialised());
    EXPECT_TRUE(world.runtime().GetLog().Contains("LevelPlay sandbox: Init without an app key; the SDK stays uninitialised"));
    LevelPlayAds::SetMetaData("Pangle_COPPA", "0");
    LevelPlayAds::SetMetaData("InMobi_AgeRestricted", "false");
    LevelPlayAds::Init("1a2b3c4d5");
    LevelPlayAds::ValidateIntegration();
    // The meta-data is listed by name, not in the order it was set. The report is ready at once,
    // before initialisation has finished.
    EXPECT_TRUE(world.runtime().GetLog().Contains(
        "LevelPlay sandbox integration: app key given; formats: interstitial, rewarded, banner; meta-data: InMobi_AgeRestricted=false, Pangle_COPPA=0; "
        "pause game while ads show: off"));
    EXPECT_EQ(LevelPlayAds::GetEngineVersion(), "sandbox-1.0");
    world.Advance(0.6);
    EXPECT_TRUE(LevelPlayAds::IsInitialised());
    EXPECT_EQ(log.Names(), std::vector<std::string>{"lp.initialised"});
}

TEST(SandboxLevelPlay, RewardedVideoPausesTheGameWhileItShowsWhenAsked) {
    World world;
    // The interstitial never fills, which leaves nothing ready for the show at the end of the
    // test.
    ConfigureAds(Json::parse(R"({"sandbox": {"LevelPlay": {"rewarded": {"watchSeconds": 2}, "interstitial": {"fill": 0}}}})"));
    CallbackLog log;
    InitLevelPlay(world);
    LevelPlayAds::SetPauseGame(true);
    LevelPlayAds::LoadRewardedVideo();
    LevelPlayAds::LoadInterstitial();
    world.Advance(0.6);
    EXPECT_TRUE(LevelPlayAds::IsRewardedVideoAvailable());
    EXPECT_FALSE(LevelPlayAds::IsInterstitialReady());
    // A scale other than 1 shows that closing the ad restores the earlier value and does not
    // simply set 1.
    Time::SetTimeScale(0.5f);
    LevelPlayAds::ShowRewardedVideo();
    world.Advance(1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // 2.2 s in total ends the 2 s ad although the time scale is 0, because the sandbox counts real
    // time.
    world.Advance(1.2);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"lp.initialised", "lp.rewarded.available", "lp.interstitial.loadFailed 204", "lp.rewarded.opened",
                                                     "lp.rewarded.rewarded DefaultRewardedVideo", "lp.rewarded.closed"}));
    // The earlier load failed, so this show is answered with code 2, nothing ready.
    LevelPlayAds::ShowInterstitial();
    world.Step(2);
    EXPECT_EQ(log.Names().back(), "lp.interstitial.showFailed 2");
}

TEST(SandboxLevelPlay, SmartBannerAtTheTopFollowsTheDevice) {
    struct Case {
        int width, height;
        float dpi;
        float bannerWidth, bannerHeight;
    };
    // The first device has density 480 / 160 = 3, so it is 360 points wide and gets the phone
    // banner. The second has density 1 and 1536 points, wide enough for the 728 x 90 one.
    for (const Case& c : {Case{1080, 1920, 480, 320, 50}, Case{1536, 2048, 160, 728, 90}}) {
        World world;
        world.runtime().Get<PlatformService>().device.SetScreenSize(c.width, c.height);
        world.runtime().Get<PlatformService>().device.SetDpi(c.dpi);
        CallbackLog log;
        InitLevelPlay(world);
        LevelPlayAds::LoadBanner(sdk::BannerSize::Smart, sdk::BannerPosition::TopCenter);
        world.Advance(0.6);
        EXPECT_EQ(log.Names().back(), "lp.banner.loaded");
        auto views = sdk::SandboxViews();
        ASSERT_EQ(views.size(), 1u);
        EXPECT_EQ(views[0].network, sdk::Network::LevelPlay);
        EXPECT_FLOAT_EQ(views[0].rect.width, c.bannerWidth);
        EXPECT_FLOAT_EQ(views[0].rect.height, c.bannerHeight);
        EXPECT_FLOAT_EQ(views[0].rect.y, 0);
        LevelPlayAds::DestroyBanner();
        // The view is gone without another frame.
        EXPECT_TRUE(sdk::SandboxViews().empty());
    }
}

}  // namespace
}  // namespace engine::testing
