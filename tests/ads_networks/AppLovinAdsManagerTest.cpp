/*
 * Drives the AppLovin ads manager on a rig that joins a hand-stepped game world to a fake ad SDK.
 * A test makes a request through the facade (rig.calling) or straight on the manager (rig.max),
 * has the fake report a load, close, failure, click or reward, then steps the world and checks
 * recorded SDK calls and flags. The order matters: a report is followed by a Step before its
 * effect is checked, and Advance covers the timed waits. Recorded calls add up over a test until
 * ClearCalls, so each count covers everything since the rig was built or last cleared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/SdkKeyManager.h"
#include "engine/core/Runtime.h"
#include "engine/services/Application.h"
#include "tests/ads_networks/AdsRig.h"

using namespace adsnet_test;

namespace {
// The two sizes differ in shape as well as in pixels: 2400 by 1080 is about 2.2 to 1, 2048 by 1536
// is 4 to 3. Both change the device of the current runtime, so the tests call them once the rig
// exists and before asking for a layout that depends on the screen.
void SetPhone() { engine::Runtime::Current().Get<engine::PlatformService>().device.SetScreenSize(2400, 1080); }
void SetTablet() { engine::Runtime::Current().Get<engine::PlatformService>().device.SetScreenSize(2048, 1536); }

// Works for whichever operation is named, not just creation, and pairs the ad unit with the
// recorded arguments. Pairs keep the order of the calls, so comparing the result with a list also
// checks that the left half of a dual banner comes before the right one.
std::vector<std::pair<std::string, std::string>> Created(const engine::testing::FakeAdSdk& sdk, const std::string& op) {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& c : sdk.Calls())
        if (c.network == "AppLovin" && c.op == op) out.emplace_back(c.unit, c.args);
    return out;
}

bool HasLog(engine::testing::World& world, const std::string& text) { return world.runtime().GetLog().Contains(text); }
}  // namespace

TEST(AppLovinAdsManager, InitialisesThreeSecondsOfRealTimeAfterStartThenRequestsBothUnits) {
    AdsRig rig;
    rig.world.Step();
    rig.world.runtime().GetClock().timeScale = 0;  // real time: a paused game does not hold it
    // 2.8 s and then 0.3 s make 3.1 s, so the two checks sit on either side of the three-second
    // wait.
    rig.world.Advance(2.8);
    EXPECT_FALSE(rig.sdk.max.initialiseRequested);
    rig.world.Advance(0.3);
    ASSERT_TRUE(rig.sdk.max.initialiseRequested);
    auto key = SdkKeyManager::GetSdkObject();
    ASSERT_TRUE(key);
    EXPECT_FALSE(key->ApplovinSdkKey.empty());
    EXPECT_EQ(rig.sdk.max.sdkKey, key->ApplovinSdkKey);
    EXPECT_FALSE(rig.max->InitializationCoroutine);
    // The SDK has been asked to start but has not answered; a load request here would come too
    // early.
    EXPECT_EQ(rig.Count("AppLovin", "LoadInterstitial"), 0);

    rig.sdk.max.CompleteInit();
    rig.world.Step();
    EXPECT_EQ(rig.Count("AppLovin", "LoadInterstitial", kInter), 1);
    EXPECT_EQ(rig.Count("AppLovin", "LoadRewarded", kRewarded), 1);
}

TEST(AppLovinAdsManager, LoadSequenceRestartsAnUninitialisedSdk) {
    AdsRig rig;
    rig.world.Step();
    rig.world.Advance(3.1);  // Init handed over; the SDK never answers
    ASSERT_EQ(rig.Count("AppLovin", "InitialiseSdk"), 1);
    // The sequence finds the SDK without an answer and starts the wait over. 0.3 s is enough for
    // the log line, and a further 3.0 s passes the new three-second wait, so the total of
    // initialisations goes from 1 to 2.
    rig.max->LoadAds();
    rig.world.Advance(0.3);
    EXPECT_TRUE(HasLog(rig.world, "MaxSdk Not Initialized ! Restarting Intialization"));
    EXPECT_EQ(rig.Count("AppLovin", "LoadInterstitial"), 0);
    rig.world.Advance(3.0);
    EXPECT_EQ(rig.Count("AppLovin", "InitialiseSdk"), 2);
}

// A closed or failed full-screen ad reloads the network that showed it; the unit still ready is
// not requested again, and app-open ads are allowed again at the end of the sequence.
TEST(AppLovinAdsManager, ReloadsAfterEveryCloseOrDisplayFailure) {
    struct Case {
        const char* name;
        bool rewarded;
        bool fails;
    };
    for (const Case& c : {Case{"interstitial closed", false, false}, Case{"interstitial display failed", false, true},
                          Case{"rewarded closed", true, false}, Case{"rewarded display failed", true, true}}) {
        SCOPED_TRACE(c.name);
        AdsRig rig({.prefKey = Adds::AdPrefKey::Max});
        rig.StartNetworks();
        rig.FillAll();
        if (c.rewarded)
            rig.calling->ShowRewardedAds([] {});
        else
            rig.calling->ShowAds();
        const AdFormat f = c.rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
        const std::string& unit = c.rewarded ? kRewarded : kInter;
        ASSERT_EQ(rig.Count("AppLovin", c.rewarded ? "ShowRewarded" : "ShowInterstitial", unit), 1);
        EXPECT_TRUE(rig.max->IsFullScreenAdShowing());
        EXPECT_FALSE(rig.calling->CanShowAppOpen);
        // Drops the calls made while starting, filling and showing, so the counts of 1 and 0 below
        // measure the reload alone.
        rig.sdk.ClearCalls();
        if (c.fails)
            rig.sdk.max.DisplayFails(f, unit);
        else
            rig.sdk.max.Closed(f, unit);
        rig.world.Step();
        // The showing flag falls with the callback itself, while the reload and the app-open
        // permission are checked after a further 1.4 s.
        EXPECT_FALSE(rig.max->IsFullScreenAdShowing());
        rig.world.Advance(1.4);
        EXPECT_EQ(rig.Count("AppLovin", c.rewarded ? "LoadRewarded" : "LoadInterstitial", unit), 1);
        EXPECT_EQ(rig.Count("AppLovin", c.rewarded ? "LoadInterstitial" : "LoadRewarded"), 0);
        EXPECT_TRUE(rig.calling->CanShowAppOpen);
        // After a display failure the other network's ad is on screen: the timer stays held.
        EXPECT_EQ(rig.timer->IsAdPlaying, c.fails);
    }
}

TEST(AppLovinAdsManager, RewardCallbackPaysTheRequestItShowedEvenAfterTheClose) {
    AdsRig rig({.prefKey = Adds::AdPrefKey::Max});
    rig.StartNetworks();
    rig.FillAll();
    int paid = 0;
    rig.calling->ShowRewardedAds([&] { ++paid; });
    rig.sdk.max.Displayed(AdFormat::Rewarded, kRewarded);
    rig.sdk.max.Closed(AdFormat::Rewarded, kRewarded);
    rig.world.Step();
    // The close alone neither pays nor discards the request: the reward that arrives a step later
    // must still find it.
    EXPECT_EQ(paid, 0);
    rig.sdk.max.Rewarded(kRewarded);
    rig.world.Step();
    EXPECT_EQ(paid, 1);
    rig.sdk.max.Rewarded(kRewarded);  // a second report pays nothing more
    rig.world.Step();
    EXPECT_EQ(paid, 1);
}

TEST(AppLovinAdsManager, BannerLayouts) {
    struct Case {
        const char* name;
        Adds::BannerType banner;
        Adds::SmartType smart;
        bool phone;
        std::vector<std::pair<std::string, std::string>> created;
        const char* width;
    };
    // The first row has the smart type Dual and still expects one banner, because the smart type
    // counts for the SmartBanner layout alone. The last row creates nothing, so its empty width is
    // never compared.
    const std::vector<Case> cases = {
        {"top banner on a tablet", Adds::BannerType::TopBanner, Adds::SmartType::Dual, false, {{kBanner, "TopCenter"}}, "468"},
        {"single smart banner on a phone", Adds::BannerType::SmartBanner, Adds::SmartType::Single, true, {{kBanner, "TopCenter"}}, "320"},
        {"dual on a phone", Adds::BannerType::SmartBanner, Adds::SmartType::Dual, true, {{kBanner, "TopLeft"}, {kBanner2, "TopRight"}}, "320"},
        {"dual on a tablet", Adds::BannerType::SmartBanner, Adds::SmartType::Dual, false, {{kBanner, "TopLeft"}, {kBanner2, "TopRight"}}, "468"},
        {"no banner", Adds::BannerType::None, Adds::SmartType::Single, true, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig rig({.banner = c.banner, .smartType = c.smart});
        c.phone ? SetPhone() : SetTablet();
        rig.world.Step();
        // Asked on the manager itself, so the facade's choice of network plays no part in the
        // layout.
        rig.max->ShowBanner();
        EXPECT_EQ(Created(rig.sdk, "CreateBanner"), c.created);
        for (auto& [unit, width] : Created(rig.sdk, "SetBannerWidth")) EXPECT_EQ(width, c.width) << unit;
        EXPECT_EQ(Created(rig.sdk, "ShowBanner").size(), c.created.size());
        // Every layout starts from no banner at all, on both networks.
        EXPECT_GE(rig.Count("AppLovin", "DestroyBanner", kBanner), 1);
        EXPECT_GE(rig.Count("LevelPlay", "DestroyBanner"), 1);
    }
}

TEST(AppLovinAdsManager, HybridChoiceHoldsForTheRun) {
    // Records which outcomes turned up; the eight seeds together must produce both, or the test
    // would pass with a choice that never varies.
    bool seen[2] = {false, false};
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        AdsRig rig({.banner = Adds::BannerType::SmartBanner, .smartType = Adds::SmartType::Hybrid, .bannerPrefKey = Adds::AdPrefKey::Max});
        // Seeded before the networks start and the banner is requested, so the draw for each run
        // can be repeated.
        rig.world.runtime().Rng().seed(seed);
        rig.StartNetworks();
        rig.calling->ShowBanner();
        // The choice is written back over Hybrid in the settings. Later requests then see a plain
        // Single or Dual, which is how the layout stays the same for the run.
        const bool dual = rig.adds->smartType == Adds::SmartType::Dual;
        ASSERT_TRUE(dual || rig.adds->smartType == Adds::SmartType::Single);
        EXPECT_EQ(rig.max->hybridValue, dual ? 1 : 0);
        seen[dual ? 1 : 0] = true;
        EXPECT_EQ(rig.Analytics(dual ? "BannerType_2" : "BannerType_1"), 1);
        EXPECT_EQ(rig.Analytics(dual ? "BannerType_1" : "BannerType_2"), 0);
        const auto first = Created(rig.sdk, "CreateBanner");
        EXPECT_EQ(first.size(), dual ? 2u : 1u);
        for (int again = 0; again < 3; ++again) {
            rig.sdk.ClearCalls();
            rig.calling->ShowBanner();
            EXPECT_EQ(Created(rig.sdk, "CreateBanner"), first);
        }
        // Still one event after three more requests: the choice is reported when it is made, not
        // each time a banner is laid out.
        EXPECT_EQ(rig.Analytics("BannerType_1") + rig.Analytics("BannerType_2"), 1);
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST(AppLovinAdsManager, DualBannerHandsOverOnlyWhenBothHalvesFailed) {
    AdsRig rig({.banner = Adds::BannerType::SmartBanner, .smartType = Adds::SmartType::Dual, .bannerPrefKey = Adds::AdPrefKey::Max});
    rig.StartNetworks();
    rig.calling->ShowBanner();
    rig.sdk.max.Loaded(AdFormat::Banner, kBanner);
    rig.sdk.max.LoadFails(AdFormat::Banner, kBanner2);
    rig.world.Step();
    // One half has filled and the other has failed, so AppLovin keeps the banner and LevelPlay is
    // not asked.
    EXPECT_EQ(rig.Count("LevelPlay", "LoadBanner"), 0);
    EXPECT_TRUE(rig.max->FirstBanner);
    EXPECT_FALSE(rig.max->SecondBanner);
    EXPECT_EQ(rig.sdk.max.banners.count(kBanner), 1u);

    rig.sdk.ClearCalls();
    // A half that loaded earlier can still fail later. With the second half already lost, this
    // leaves nothing on screen and triggers the hand-over.
    rig.sdk.max.LoadFails(AdFormat::Banner, kBanner);
    rig.world.Step();
    EXPECT_EQ(rig.Count("AppLovin", "DestroyBanner", kBanner), 2);  // its own hide, then the layout's
    EXPECT_EQ(rig.sdk.max.banners.size(), 0u);
    EXPECT_EQ(rig.Count("LevelPlay", "LoadBanner"), 1);
}

TEST(AppLovinAdsManager, NativeBannerPlacementAndLateLoad) {
    AdsRig rig;
    SetPhone();
    rig.StartNetworks();
    rig.calling->CanShowNativeAd = true;
    rig.max->ShowNativeBanner();
    ASSERT_EQ(Created(rig.sdk, "CreateMediumRect"), (std::vector<std::pair<std::string, std::string>>{{kNative, "BottomLeft"}}));
    EXPECT_EQ(Created(rig.sdk, "SetMediumRectWidth"), (std::vector<std::pair<std::string, std::string>>{{kNative, "500"}}));
    // The slot closed before the load: the banner is hidden at once but stays loaded.
    rig.calling->CanShowNativeAd = false;
    rig.sdk.max.Loaded(AdFormat::MRec, kNative);
    rig.world.Step();
    EXPECT_TRUE(rig.max->IsNativeBannerLoaded);
    EXPECT_FALSE(rig.max->IsNativeBannerShowing);
    EXPECT_GE(rig.Count("AppLovin", "HideMediumRect", kNative), 1);
    rig.sdk.ClearCalls();
    rig.calling->CanShowNativeAd = true;
    rig.max->ShowNativeBanner();
    // The banner that loaded while the slot was closed is reused: reopening the slot shows it
    // without creating a second one.
    EXPECT_EQ(rig.Count("AppLovin", "CreateMediumRect"), 0);
    EXPECT_EQ(rig.Count("AppLovin", "ShowMediumRect", kNative), 1);
    EXPECT_TRUE(rig.max->IsNativeBannerShowing);
}

TEST(AppLovinAdsManager, NativeBannerCentreLeftOnATabletAndNothingBeforeInitialisation) {
    AdsRig rig;
    SetTablet();
    rig.world.Step();
    // One step after the start the SDK is not initialised, so the request is dropped. The single
    // entry expected at the end shows that it is not replayed later beside the second request.
    rig.max->ShowNativeBanner();
    EXPECT_EQ(rig.Count("AppLovin", "CreateMediumRect"), 0);
    rig.StartNetworks();
    rig.max->ShowNativeBanner();
    EXPECT_EQ(Created(rig.sdk, "CreateMediumRect"), (std::vector<std::pair<std::string, std::string>>{{kNative, "CenterLeft"}}));
}

TEST(AppLovinAdsManager, BannerClickKeepsAppOpenAdsOffForTwoSecondsOfGameTime) {
    AdsRig rig({.banner = Adds::BannerType::TopBanner, .bannerPrefKey = Adds::AdPrefKey::Max});
    rig.StartNetworks();
    rig.calling->ShowBanner();
    rig.sdk.max.Loaded(AdFormat::Banner, kBanner);
    rig.sdk.max.Clicked(AdFormat::Banner, kBanner);
    rig.world.Step();
    EXPECT_FALSE(rig.calling->CanShowAppOpen);
    // 1.8 s falls short of the two seconds and the next 0.4 s brings the total to 2.2 s, so the
    // block is seen both holding and lifting.
    rig.world.Advance(1.8);
    EXPECT_FALSE(rig.calling->CanShowAppOpen);
    rig.world.Advance(0.4);
    EXPECT_TRUE(rig.calling->CanShowAppOpen);
}
