/*
 * Checks the LevelPlay manager from start-up to banners, with a fake SDK that records each call
 * and answers when a test tells it to. Start-up runs after a short delay or, when a configuration
 * link is set, after the attempt to read it; loads follow once the SDK reports that it is ready.
 * Shows go through the facade, and the fake's reports take effect when the world is stepped. A
 * recording handler stands in for the hide-banner button and notes the size and network it is
 * given.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsProvider.h"
#include "ads/BannerHideHandlers.h"
#include "engine/core/Runtime.h"
#include "engine/services/Application.h"
#include "tests/ads_networks/AdsRig.h"

using namespace adsnet_test;

namespace {
// Writes each call as its name with the arguments in brackets, or the bare name when there are
// none: SetPauseGame(true), but Init. The ad unit is left out.
std::vector<std::string> LevelPlayOps(const engine::testing::FakeAdSdk& sdk) {
    std::vector<std::string> out;
    for (auto& c : sdk.Calls())
        if (c.network == "LevelPlay") out.push_back(c.op + (c.args.empty() ? "" : "(" + c.args + ")"));
    return out;
}

// Records what the hide-banner handler is asked to do.
class RecordingHideHandler : public IBannerHideHandler {
public:
    // Registers itself for its own lifetime, so it must exist before the banner loads. Declared
    // after the rig, it is destroyed and unregistered first.
    RecordingHideHandler() { BannerHideHandlers::Set(this); }
    ~RecordingHideHandler() override { BannerHideHandlers::Clear(this); }
    // Flattens a request into one comparable string. A width of 320 and a height of 90 from
    // LevelPlay with an empty id give "320x90 levelplay id= single"; the casts drop any fraction.
    void ShowBannerHideBtn(float screenDensity, float width, float height, bool IsLevelPlay, const std::string& id, bool IsDualBanner) override {
        shown.push_back(std::to_string(static_cast<int>(width)) + "x" + std::to_string(static_cast<int>(height)) + (IsLevelPlay ? " levelplay" : " max") +
                        " id=" + id + (IsDualBanner ? " dual" : " single"));
        density = screenDensity;
    }
    void HideWithFailed(const std::string& id, bool failed) override { released.push_back(id + (failed ? " failed" : "")); }
    void HideWithFailed(bool failed) override { released.push_back(std::string("levelplay") + (failed ? " failed" : "")); }
    void ShowTutorial() override {}
    std::vector<std::string> shown, released;
    float density = 0;
};
}  // namespace

TEST(LevelPlayAdsManager, WithoutADownloadLinkStartsTwoSecondsAfterStart) {
    AdsRig rig;
    rig.world.Step();
    rig.world.Advance(1.9);
    EXPECT_EQ(rig.Count("LevelPlay", "Init"), 0);
    rig.world.Advance(0.2);
    // Compares the whole list, so the order is checked too: pausing, validation and both metadata
    // entries must come before Init, and no load may slip in.
    EXPECT_EQ(LevelPlayOps(rig.sdk),
              (std::vector<std::string>{"SetPauseGame(true)", "ValidateIntegration", "SetMetaData(Pangle_COPPA,0)",
                                        "SetMetaData(InMobi_AgeRestricted,false)", "Init"}));
    EXPECT_EQ(rig.sdk.levelPlay.appKey, "a1b2c3d4e");
    EXPECT_TRUE(rig.world.runtime().GetLog().Contains("LevelPlayAdsManager: Engine version " + rig.sdk.levelPlay.engineVersion));

    rig.sdk.ClearCalls();
    rig.sdk.levelPlay.CompleteInit();
    rig.world.Step();
    EXPECT_TRUE(rig.world.runtime().GetLog().Contains("LevelPlayAdsManager: I got SdkInitializationCompletedEvent"));
    // Loads are not sent along with the initialisation answer; 0.6 s leaves room for the load
    // sequence to request both formats.
    rig.world.Advance(0.6);
    EXPECT_EQ(rig.Count("LevelPlay", "LoadInterstitial"), 1);
    EXPECT_EQ(rig.Count("LevelPlay", "LoadRewardedVideo"), 1);
}

TEST(LevelPlayAdsManager, WithALinkWaitsForTheConfigurationEvenWhenItFails) {
    AdsRig rig;
    AddIds::Get().JsonLink = "file:///nonexistent/tallowby-ad-config.json";
    rig.world.Step();
    // Five times the usual two-second delay, and still no Init: with a link set, time alone does
    // not start the SDK.
    rig.world.Advance(10);
    EXPECT_EQ(rig.Count("LevelPlay", "Init"), 0);
    rig.world.Create("Provider").AddComponent<AdsProvider>();
    rig.world.Advance(2);
    // The link leads to no file, so this flag means that the attempt has ended, not that a
    // configuration was read.
    ASSERT_TRUE(AdsProvider::Is_JsonLoaded());
    EXPECT_EQ(rig.Count("LevelPlay", "Init"), 1);
    // The same key as in the test without a link: a failed configuration leaves the key in place.
    EXPECT_EQ(rig.sdk.levelPlay.appKey, "a1b2c3d4e");
}

TEST(LevelPlayAdsManager, PassesThePauseStateOn) {
    AdsRig rig;
    rig.world.Step();
    rig.world.runtime().SendApplicationPause(true);
    rig.world.runtime().SendApplicationPause(false);
    EXPECT_EQ(rig.sdk.levelPlay.pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(rig.world.runtime().GetLog().Contains("LevelPlayAdsManager: OnApplicationPause True"));
    EXPECT_TRUE(rig.world.runtime().GetLog().Contains("LevelPlayAdsManager: OnApplicationPause False"));
}

TEST(LevelPlayAdsManager, ReloadsAfterEveryCloseFailureOrUnavailableVideo) {
    struct Case {
        const char* name;
        int kind;  // 0 interstitial closed, 1 interstitial show failed, 2 rewarded closed, 3 rewarded show failed, 4 rewarded unavailable
    };
    for (const Case& c : {Case{"interstitial closed", 0}, Case{"interstitial show failed", 1}, Case{"rewarded closed", 2},
                          Case{"rewarded show failed", 3}, Case{"rewarded unavailable", 4}}) {
        SCOPED_TRACE(c.name);
        AdsRig rig;
        rig.StartNetworks();
        rig.FillAll();
        // Kinds 2, 3 and 4 concern the rewarded video, 0 and 1 the interstitial. Kind 4 shows
        // nothing, since it reports a video that is lost while waiting.
        const bool rewarded = c.kind >= 2;
        if (c.kind != 4) {
            if (rewarded)
                rig.calling->ShowRewardedAds([] {});
            else
                rig.calling->ShowAds();
            ASSERT_EQ(rig.Count("LevelPlay", rewarded ? "ShowRewardedVideo" : "ShowInterstitial"), 1);
            EXPECT_TRUE(rig.levelPlay->IsFullScreenAdShowing());
        }
        rig.sdk.ClearCalls();
        const auto f = rewarded ? LevelPlayFormat::Rewarded : LevelPlayFormat::Interstitial;
        if (c.kind == 0 || c.kind == 2) rig.sdk.levelPlay.Closed(f);
        if (c.kind == 1 || c.kind == 3) rig.sdk.levelPlay.ShowFails(f);
        if (c.kind == 4) rig.sdk.levelPlay.RewardedUnavailable();
        rig.world.Step();
        EXPECT_FALSE(rig.levelPlay->IsFullScreenAdShowing());
        rig.world.Advance(1.1);
        if (c.kind == 4) {
            // An unavailable video is asked for again after its 2 s back-off, not at once.
            EXPECT_EQ(rig.Count("LevelPlay", "LoadRewardedVideo"), 0);
            // 1.1 s and 1.0 s add up to 2.1 s, just past the back-off, so exactly one request is
            // expected by now.
            rig.world.Advance(1.0);
        }
        EXPECT_EQ(rig.Count("LevelPlay", rewarded ? "LoadRewardedVideo" : "LoadInterstitial"), 1);
        // Without a show there is no full-screen ad whose end should allow app-open ads again, so
        // kind 4 skips this check.
        if (c.kind != 4) {
            EXPECT_TRUE(rig.calling->CanShowAppOpen);
        }
    }
}

TEST(LevelPlayAdsManager, BannerIsGoneAfterAFullScreenAdClosesUntilTheFacadeAsksAgain) {
    AdsRig rig({.banner = Adds::BannerType::TopBanner});
    rig.StartNetworks();
    rig.FillAll();
    rig.PastFirstBanner();
    ASSERT_EQ(rig.Count("LevelPlay", "LoadBanner"), 1);
    EXPECT_TRUE(rig.sdk.levelPlay.bannerRequested);
    rig.sdk.levelPlay.BannerLoaded();
    rig.world.Step();
    EXPECT_TRUE(rig.levelPlay->isLevelPlayBannerLoaded);
    rig.calling->ShowAds();
    rig.sdk.levelPlay.Closed(LevelPlayFormat::Interstitial);
    rig.world.Step();
    EXPECT_FALSE(rig.sdk.levelPlay.bannerRequested);
    rig.world.Advance(5);
    // The total is still the single request from before the full-screen ad: the manager does not
    // bring the banner back by itself, even after five seconds.
    EXPECT_EQ(rig.Count("LevelPlay", "LoadBanner"), 1);
    rig.calling->ShowBanner();
    EXPECT_EQ(rig.Count("LevelPlay", "LoadBanner"), 2);
}

TEST(LevelPlayAdsManager, NoBannerLayoutOnlyHides) {
    AdsRig rig({.banner = Adds::BannerType::None});
    rig.world.Step();
    // Called on the manager directly, so it is the manager's own layout check that is tested, not
    // the facade's guards.
    rig.levelPlay->ShowBanner();
    EXPECT_EQ(rig.Count("LevelPlay", "LoadBanner"), 0);
    EXPECT_GE(rig.Count("LevelPlay", "DestroyBanner"), 1);
}

TEST(LevelPlayAdsManager, HideButtonIsLaidOnlyOnceTheBannerTutorialIsDone) {
    struct Case {
        const char* name;
        bool tutorialDone;
        bool tablet;
        std::vector<std::string> shown;
    };
    for (const Case& c : {Case{"tutorial not done", false, true, {}}, Case{"tablet", true, true, {"320x90 levelplay id= single"}},
                          Case{"phone", true, false, {"320x50 levelplay id= single"}}}) {
        SCOPED_TRACE(c.name);
        AdsRig rig({.banner = Adds::BannerType::TopBanner});
        RecordingHideHandler handler;
        auto& device = engine::Runtime::Current().Get<engine::PlatformService>().device;
        // Set before the banner is requested, because the height passed to the button depends on
        // the screen: 90 on the tablet, 50 on the phone, both 320 wide.
        c.tablet ? device.SetScreenSize(2048, 1536) : device.SetScreenSize(2400, 1080);
        engine::PlayerPrefs::SetInt("BannerTutorial", c.tutorialDone ? 1 : 0);
        rig.world.Step();
        rig.calling->ShowBanner();
        // The button is laid when the banner loads, not when it is requested. With the tutorial
        // not done, the same load must leave the list empty.
        rig.sdk.levelPlay.BannerLoaded();
        rig.world.Step();
        EXPECT_EQ(handler.shown, c.shown);
    }
}
