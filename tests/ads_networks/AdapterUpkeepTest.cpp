/*
 * Checks how the ad adapters keep their state straight over time: identifiers replaced while ads
 * are up, load sequences held or restarted, failed banner halves, and the log line written for
 * each callback. Most tests build an AdsRig, start its networks, then act through the facade or an
 * adapter while playing the network's part through fake SDKs. Outcomes are read from the fakes'
 * banners and call counts, from public flags and from the log. Callbacks are usually followed by a
 * world step before their effect is checked. The first test instead covers level-list tiles, with
 * an in-house video source of its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/LevelsAdsHandler.h"
#include "engine/services/PlayerPrefs.h"
#include "tests/ads_networks/AdsRig.h"

using namespace adsnet_test;

namespace {
class WindowView : public engine::Behaviour, public ILevelAdView {
public:
    engine::Ref<engine::GameObject> window;
    engine::GameObject* LevelAdWindow() override { return window.Get(); }
};

// Reports a fixed number of videos, so the number of tiles allowed to play one can be set
// directly.
class DownloadedVideos : public IInHouseVideos {
public:
    explicit DownloadedVideos(int n) : count(n) {}
    int DownloadedVideoCount() const override { return count; }
    int count;
};

// Builds the tiles in index order and returns each handler's useVideo as it stands right after
// activation. A tile is switched on only when its view and window are wired, and the video source
// must be registered before this is called.
std::vector<bool> TileVideos(engine::testing::World& world, int tiles) {
    std::vector<bool> out;
    for (int i = 0; i < tiles; ++i) {
        auto& tile = world.Create("VideoTile" + std::to_string(i));
        tile.SetActive(false);
        auto& view = tile.AddComponent<WindowView>();
        auto& window = world.Create("VideoWindow" + std::to_string(i));
        window.GetTransform().SetParent(&tile.GetTransform(), false);
        view.window = engine::Ref<engine::GameObject>(&window);
        auto& handler = tile.AddComponent<LevelsAdsHandler>();
        tile.SetActive(true);
        out.push_back(handler.useVideo);
    }
    return out;
}
}  // namespace

// A tile gets video when its index is below the number of downloads: with two videos, tiles 0 and
// 1 do and tile 2 does not. Having no source counts the same as having no videos.
TEST(LevelsAdsHandler, TilesMayPlayVideoOnlyForTheVideosDownloaded) {
    struct Case {
        const char* name;
        int videos;
        std::vector<bool> useVideo;
    };
    const Case cases[] = {
        {"no video manager", -1, {false, false, false}},
        {"none downloaded", 0, {false, false, false}},
        {"two downloaded", 2, {true, true, false}},
        {"five downloaded", 5, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so tiles of the case before do not take up places in the
        // three-tile list.
        engine::testing::World world;
        engine::PlayerPrefs::SetInt("adspur", 0);
        DownloadedVideos manager(c.videos);
        // A count of -1 stands for no source, so nothing is registered in that case.
        if (c.videos >= 0) InHouseVideos::Set(&manager);
        EXPECT_EQ(TileVideos(world, 3), c.useVideo);
        // The source lives only for this pass of the loop, so it must be unregistered before it
        // goes out of scope. The call is also made when nothing was registered, and must then be
        // harmless.
        InHouseVideos::Clear(&manager);
        EXPECT_EQ(InHouseVideos::Instance(), nullptr);
    }
}

// Identifiers downloaded after a banner went up are used from the next request on; the banner
// that went up under the old ones must still go when the banners are hidden.
TEST(AppLovinAdsManager, HideRemovesBannersCreatedUnderIdsReplacedSince) {
    const std::string newLeft = "banner00000000003";
    const std::string newRight = "banner00000000004";
    // The dual smart layout puts up two MAX banners, one under each identifier, so both
    // replacements are covered.
    AdsRig rig({.banner = Adds::BannerType::SmartBanner, .smartType = Adds::SmartType::Dual, .bannerPrefKey = Adds::AdPrefKey::Max});
    rig.StartNetworks();
    rig.calling->ShowBanner();
    ASSERT_EQ(rig.sdk.max.banners.size(), 2u);
    // Only the stored identifiers change here; the adapter is not told and still has banners up
    // under the old ones.
    AddIds::Get().AppLovinBannerId = newLeft;
    AddIds::Get().AppLovinBanner2Id = newRight;

    rig.calling->ShowBanner();
    // Showing again must first take down the pair made under the old identifiers. Otherwise four
    // banners would be up, two of them under identifiers that are no longer stored.
    EXPECT_EQ(rig.sdk.max.banners.count(kBanner), 0u);
    EXPECT_EQ(rig.sdk.max.banners.count(kBanner2), 0u);
    ASSERT_EQ(rig.sdk.max.banners.count(newLeft), 1u);
    EXPECT_EQ(rig.sdk.max.banners.at(newLeft).position, engine::sdk::BannerPosition::TopLeft);
    EXPECT_EQ(rig.sdk.max.banners.count(newRight), 1u);

    rig.calling->HideBanner();
    EXPECT_TRUE(rig.sdk.max.banners.empty());
}

namespace {
// The first log line that starts with `head`, or "" when there is none.
std::string LineStartingWith(engine::testing::World& world, const std::string& head) {
    // Entries are searched from the oldest, and rfind at position 0 matches only at the start of a
    // message. A head that appears later in a line does not count.
    for (const auto& e : world.runtime().GetLog().Entries())
        if (e.message.rfind(head, 0) == 0) return e.message;
    return "";
}
}  // namespace

// Every LevelPlay callback writes the adapter's tag and its own line, with the ad information,
// placement or error text in the places shown.
TEST(LevelPlayAdsManager, CallbackLogLines) {
    using engine::testing::FakeLevelPlaySdk;
    // One row per callback: the text expected after the adapter's tag, the call that makes the
    // fake SDK send it, and a later part of the same line. The later part is given where a line
    // carries two pieces of information, such as an error and the ad.
    struct Case {
        const char* head;  // after the tag
        std::function<void(FakeLevelPlaySdk&)> send;
        const char* middle;  // also in the line ("" for none)
    };
    const Case cases[] = {
        {"I got RewardedVideoOnAdOpenedEvent With AdInfo [", [](FakeLevelPlaySdk& s) { s.Opened(LevelPlayFormat::Rewarded); }, ""},
        {"I got RewardedVideoOnAdClosedEvent With AdInfo [", [](FakeLevelPlaySdk& s) { s.Closed(LevelPlayFormat::Rewarded); }, ""},
        {"I got RewardedVideoOnAdAvailable With AdInfo [", [](FakeLevelPlaySdk& s) { s.RewardedAvailable(); }, ""},
        {"I got RewardedVideoOnAdUnavailable", [](FakeLevelPlaySdk& s) { s.RewardedUnavailable(); }, ""},
        {"I got RewardedVideoOnAdShowFailedEvent With Error[code: ", [](FakeLevelPlaySdk& s) { s.ShowFails(LevelPlayFormat::Rewarded); },
         "]And AdInfo ["},
        {"I got RewardedVideoOnAdRewardedEvent With Placement[name: DefaultRewardedVideo", [](FakeLevelPlaySdk& s) { s.Rewarded(); },
         "]And AdInfo ["},
        {"I got RewardedVideoOnAdClickedEvent With Placement[name: ", [](FakeLevelPlaySdk& s) { s.Clicked(LevelPlayFormat::Rewarded); },
         "]And AdInfo ["},
        {"I got InterstitialOnAdReadyEvent With AdInfo [", [](FakeLevelPlaySdk& s) { s.InterstitialReady(); }, ""},
        {"I got InterstitialOnAdLoadFailed With Error [code: ", [](FakeLevelPlaySdk& s) { s.InterstitialLoadFails(); }, ""},
        {"I got InterstitialOnAdOpenedEvent With AdInfo [", [](FakeLevelPlaySdk& s) { s.Opened(LevelPlayFormat::Interstitial); }, ""},
        {"I got InterstitialOnAdClickedEvent With AdInfo [", [](FakeLevelPlaySdk& s) { s.Clicked(LevelPlayFormat::Interstitial); }, ""},
        {"I got InterstitialOnAdShowSucceededEvent With AdInfo [", [](FakeLevelPlaySdk& s) { s.ShowSucceeded(); }, ""},
        {"I got InterstitialOnAdShowFailedEvent With Error [code: ", [](FakeLevelPlaySdk& s) { s.ShowFails(LevelPlayFormat::Interstitial); },
         "] And AdInfo ["},
        {"I got InterstitialOnAdClosedEvent With AdInfo [", [](FakeLevelPlaySdk& s) { s.Closed(LevelPlayFormat::Interstitial); }, ""},
        {"I got BannerOnAdLoadedEvent With AdInfo [", [](FakeLevelPlaySdk& s) { s.BannerLoaded(); }, ""},
        {"I got BannerOnAdLoadFailedEvent With Error [code: ", [](FakeLevelPlaySdk& s) { s.BannerLoadFails(); }, ""},
        {"I got BannerOnAdClickedEvent With AdInfo [", [](FakeLevelPlaySdk& s) { s.Clicked(LevelPlayFormat::Banner); }, ""},
        {"I got BannerOnAdScreenPresentedEvent With AdInfo [", [](FakeLevelPlaySdk& s) { s.BannerScreenPresented(); }, ""},
        {"I got BannerOnAdScreenDismissedEvent With AdInfo [", [](FakeLevelPlaySdk& s) { s.BannerScreenDismissed(); }, ""},
        {"I got BannerOnAdLeftApplicationEvent With AdInfo [", [](FakeLevelPlaySdk& s) { s.BannerLeftApplication(); }, ""},
    };
    AdsRig rig;
    rig.StartNetworks();
    // The whole line is compared here, since this callback carries no ad information. It is
    // checked before the loop because the loop clears the log.
    EXPECT_EQ(LineStartingWith(rig.world, "LevelPlayAdsManager: I got SdkInitializationCompletedEvent"),
              "LevelPlayAdsManager: I got SdkInitializationCompletedEvent");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        // Emptied for each case, so a line left by an earlier callback cannot satisfy this one.
        rig.world.runtime().GetLog().Clear();
        c.send(rig.sdk.levelPlay);
        // The line is looked for only after a frame has run, which gives a callback that is passed
        // on later the time to arrive.
        rig.world.Step();
        const std::string line = LineStartingWith(rig.world, std::string("LevelPlayAdsManager: ") + c.head);
        ASSERT_FALSE(line.empty());
        if (*c.middle) {
            EXPECT_NE(line.find(c.middle), std::string::npos) << line;
        }
    }
}

// Runs with ShowDebug off and on. The interstitial, rewarded and banner load lines are written
// either way, while "Initializing" and "Loaded MREC" depend on the flag.
TEST(AppLovinAdsManager, CallbackLogLines) {
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "ShowDebug on" : "ShowDebug off");
        AdsRig rig({.banner = Adds::BannerType::TopBanner, .bannerPrefKey = Adds::AdPrefKey::Max});
        // Set before the networks start, because "Initializing" is written during the start.
        rig.max->ShowDebug = debug;
        rig.StartNetworks();
        const auto& log = rig.world.runtime().GetLog();
        EXPECT_EQ(log.Contains("Initializing"), debug);
        rig.sdk.max.Loaded(AdFormat::Interstitial, kInter);
        rig.sdk.max.Loaded(AdFormat::Rewarded, kRewarded);
        rig.calling->ShowBanner();
        rig.sdk.max.Loaded(AdFormat::Banner, kBanner);
        // Allows the native banner first, so that the show call requests the medium rectangle
        // whose load is reported next.
        rig.calling->CanShowNativeAd = true;
        rig.max->ShowNativeBanner();
        rig.sdk.max.Loaded(AdFormat::MRec, kNative);
        rig.world.Step();
        EXPECT_TRUE(log.Contains("Loaded Inter"));
        EXPECT_TRUE(log.Contains("Loaded Rewarded"));
        EXPECT_TRUE(log.Contains("Loaded Banner"));
        EXPECT_EQ(log.Contains("Loaded MREC"), debug);
    }
}

// The load sequences wait on game time: a paused game holds them; MAX lets the timed interstitial go
// on after 0.2 s and asks for both units after 1.2 s, LevelPlay lets it go at once, asks after 0.5 s
// and allows app-open ads after 1 s; a second LoadAds starts the sequence over.
TEST(AdapterLoadSequences, StepsOnGameTimeAndRestartFromTheBeginning) {
    AdsRig rig;
    rig.StartNetworks();
    auto& clock = rig.world.runtime().GetClock();
    // Counts the calls recorded for a network since the last ClearCalls, so each half of the test
    // starts from zero.
    auto loads = [&](const char* network, const char* op) { return rig.Count(network, op); };

    // MAX
    rig.sdk.ClearCalls();
    // Both flags start opposite to what the sequence leaves behind, so a change can only come from
    // LoadAds.
    rig.timer->IsAdPlaying = true;
    rig.calling->CanShowAppOpen = false;
    // Five seconds at scale 0 are far longer than the whole sequence. If its waits ran on real
    // time, the flag would drop and the loads would go out here.
    clock.timeScale = 0;
    rig.max->LoadAds();
    rig.world.Advance(5);
    EXPECT_TRUE(rig.timer->IsAdPlaying);
    EXPECT_EQ(loads("AppLovin", "LoadInterstitial"), 0);
    clock.timeScale = 1;
    // The 0.2 s step is bracketed: at 0.15 s the flag still holds, at 0.15 + 0.1 = 0.25 s it has
    // dropped.
    rig.world.Advance(0.15);
    EXPECT_TRUE(rig.timer->IsAdPlaying);
    rig.world.Advance(0.1);
    EXPECT_FALSE(rig.timer->IsAdPlaying);
    rig.world.Advance(0.85);  // 1.1 s in
    EXPECT_EQ(loads("AppLovin", "LoadInterstitial"), 0);
    // The first sequence is 1.1 s in, just short of its 1.2 s load. If it kept running beside the
    // second, it would load 0.1 s from now, and the zero count after the next 1.1 s would fail.
    rig.max->LoadAds();  // over again
    rig.world.Advance(1.1);
    EXPECT_EQ(loads("AppLovin", "LoadInterstitial"), 0);
    EXPECT_FALSE(rig.calling->CanShowAppOpen);
    rig.world.Advance(0.15);
    // Now 1.1 + 0.15 = 1.25 s after the restart. A count of exactly one shows that the abandoned
    // sequence added no request of its own.
    EXPECT_EQ(loads("AppLovin", "LoadInterstitial"), 1);
    EXPECT_EQ(loads("AppLovin", "LoadRewarded"), 1);
    EXPECT_TRUE(rig.calling->CanShowAppOpen);

    // LevelPlay
    rig.sdk.ClearCalls();
    rig.timer->IsAdPlaying = true;
    rig.calling->CanShowAppOpen = false;
    clock.timeScale = 0;
    rig.levelPlay->LoadAds();
    // Checked with time stopped and no frame run, so this adapter has to release the flag inside
    // LoadAds itself.
    EXPECT_FALSE(rig.timer->IsAdPlaying);
    rig.world.Advance(5);
    EXPECT_EQ(loads("LevelPlay", "LoadInterstitial"), 0);
    clock.timeScale = 1;
    // The load step is bracketed at 0.45 s and 0.55 s. App-open ads are still held at 0.55 s and
    // allowed at 0.55 + 0.5 = 1.05 s.
    rig.world.Advance(0.45);
    EXPECT_EQ(loads("LevelPlay", "LoadInterstitial"), 0);
    rig.world.Advance(0.1);
    EXPECT_EQ(loads("LevelPlay", "LoadInterstitial"), 1);
    EXPECT_EQ(loads("LevelPlay", "LoadRewardedVideo"), 1);
    EXPECT_FALSE(rig.calling->CanShowAppOpen);
    rig.world.Advance(0.5);
    EXPECT_TRUE(rig.calling->CanShowAppOpen);
}

// The same for the native banner: hiding reaches the medium rectangle made under the old id, and
// the next show makes one for the new id instead of showing a unit that was never made.
TEST(AppLovinAdsManager, NativeBannerUnderAReplacedIdIsNotReused) {
    const std::string newNative = "native00000000002";
    AdsRig rig;
    rig.StartNetworks();
    rig.calling->CanShowNativeAd = true;
    rig.max->ShowNativeBanner();
    rig.sdk.max.Loaded(AdFormat::MRec, kNative);
    rig.world.Step();
    // The old rectangle must be loaded and on screen first, or the hide below would have nothing
    // to prove.
    ASSERT_TRUE(rig.max->IsNativeBannerLoaded);
    ASSERT_TRUE(rig.sdk.max.mediumRects.at(kNative).shown);
    AddIds::Get().AppLovinNativeBannerId = newNative;

    // Hiding keeps the old rectangle but takes it off the screen. It is removed by the next show,
    // which finds that the stored identifier has changed.
    rig.calling->HideNativeBanner();
    EXPECT_FALSE(rig.sdk.max.mediumRects.at(kNative).shown);
    rig.max->ShowNativeBanner();
    EXPECT_EQ(rig.sdk.max.mediumRects.count(kNative), 0u);
    ASSERT_EQ(rig.sdk.max.mediumRects.count(newNative), 1u);
    EXPECT_EQ(rig.Count("AppLovin", "CreateMediumRect", newNative), 1);
    // The loaded state belonged to the old unit and must not carry over, or the new one would pass
    // for ready before its own load report.
    EXPECT_FALSE(rig.max->IsNativeBannerLoaded);
    // A late load report of the old unit does not count for the new one.
    rig.sdk.max.Loaded(AdFormat::MRec, kNative);
    rig.world.Step();
    EXPECT_FALSE(rig.max->IsNativeBannerLoaded);
    rig.sdk.max.Loaded(AdFormat::MRec, newNative);
    rig.world.Step();
    EXPECT_TRUE(rig.max->IsNativeBannerLoaded);
}

// Both halves of a dual layout failed and LevelPlay took the banner; the next dual layout on MAX
// hands over again only once both of its own halves have failed.
TEST(AppLovinAdsManager, DualFailOverCountsOnlyTheFailuresOfTheLayoutOnScreen) {
    AdsRig rig({.banner = Adds::BannerType::SmartBanner, .smartType = Adds::SmartType::Dual, .bannerPrefKey = Adds::AdPrefKey::Max});
    rig.StartNetworks();
    rig.calling->ShowBanner();
    // The halves fail in reverse order, second before first, and LevelPlay is asked for a banner
    // just once for the pair.
    rig.sdk.max.LoadFails(AdFormat::Banner, kBanner2);
    rig.sdk.max.LoadFails(AdFormat::Banner, kBanner);
    rig.world.Step();
    ASSERT_EQ(rig.Count("LevelPlay", "LoadBanner"), 1);
    // LevelPlay's banner is reported as loaded, so the next show starts from a completed handover.
    rig.sdk.levelPlay.BannerLoaded();
    rig.world.Step();

    rig.sdk.ClearCalls();
    rig.calling->ShowBanner();
    ASSERT_EQ(rig.sdk.max.banners.size(), 2u);
    // Both halves count as present again. Failures kept from the first layout would make the
    // single failure below look like the last one missing.
    EXPECT_TRUE(rig.max->FirstBanner);
    EXPECT_TRUE(rig.max->SecondBanner);
    rig.sdk.max.LoadFails(AdFormat::Banner, kBanner2);
    rig.world.Step();
    // One half failed and the other is still up, so nothing is handed over and the first banner
    // stays.
    EXPECT_EQ(rig.Count("LevelPlay", "LoadBanner"), 0);
    EXPECT_EQ(rig.sdk.max.banners.count(kBanner), 1u);
    // Now both halves of this layout have failed: LevelPlay is asked once, and MAX keeps no banner
    // that could sit beside its one.
    rig.sdk.max.LoadFails(AdFormat::Banner, kBanner);
    rig.world.Step();
    EXPECT_EQ(rig.Count("LevelPlay", "LoadBanner"), 1);
    EXPECT_TRUE(rig.sdk.max.banners.empty());
}
