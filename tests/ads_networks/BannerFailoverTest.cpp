#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/InHouseAds.h"
#include "ads/networks/BannerFailover.h"
#include "tests/ads_networks/AdsRig.h"

using namespace adsnet_test;

namespace {
int MaxRequests(AdsRig& rig) { return rig.Count("AppLovin", "CreateBanner", kBanner); }
int LevelPlayRequests(AdsRig& rig) { return rig.Count("LevelPlay", "LoadBanner"); }
void FailBoth(AdsRig& rig) {
    // Each network answers the request it has, whichever came first.
    if (rig.sdk.max.banners.count(kBanner)) rig.sdk.max.LoadFails(AdFormat::Banner, kBanner);
    rig.world.Step();
    if (rig.sdk.levelPlay.bannerRequested) rig.sdk.levelPlay.BannerLoadFails();
    rig.world.Step();
    if (rig.sdk.max.banners.count(kBanner)) rig.sdk.max.LoadFails(AdFormat::Banner, kBanner);
    rig.world.Step();
}
}  // namespace

// A banner no network fills: each network is tried once for the request, then the request is
// tried again after a back-off that doubles, instead of one hand-over per failure for good.
TEST(BannerFailover, TriesEachNetworkOncePerRequestThenBacksOff) {
    for (auto first : {Adds::AdPrefKey::Max, Adds::AdPrefKey::IronSource}) {
        SCOPED_TRACE(first == Adds::AdPrefKey::Max ? "AppLovin first" : "LevelPlay first");
        AdsRig rig({.banner = Adds::BannerType::TopBanner, .bannerPrefKey = first});
        rig.StartNetworks();
        rig.PastFirstBanner();  // the settings component's first request starts the round
        FailBoth(rig);
        FailBoth(rig);
        EXPECT_EQ(MaxRequests(rig), 1);
        EXPECT_EQ(LevelPlayRequests(rig), 1);
        EXPECT_TRUE(BannerFailover::RetryPending());

        rig.world.Advance(29);
        EXPECT_EQ(MaxRequests(rig) + LevelPlayRequests(rig), 2);
        rig.world.Advance(1.5);
        EXPECT_EQ(MaxRequests(rig) + LevelPlayRequests(rig), 3);  // the retry, through the facade
        FailBoth(rig);
        EXPECT_EQ(MaxRequests(rig), 2);
        EXPECT_EQ(LevelPlayRequests(rig), 2);
        // The next wait is twice as long.
        rig.world.Advance(59);
        EXPECT_EQ(MaxRequests(rig) + LevelPlayRequests(rig), 4);
        rig.world.Advance(1.5);
        EXPECT_EQ(MaxRequests(rig) + LevelPlayRequests(rig), 5);
    }
}

TEST(BannerFailover, ALoadedBannerEndsTheRoundAndResetsTheBackOff) {
    AdsRig rig({.banner = Adds::BannerType::TopBanner, .bannerPrefKey = Adds::AdPrefKey::Max});
    rig.StartNetworks();
    rig.PastFirstBanner();
    FailBoth(rig);
    rig.world.Advance(31);
    EXPECT_DOUBLE_EQ(BannerFailover::NextBackOff(), 2 * BannerFailover::kFirstBackOffSeconds);
    rig.sdk.max.LoadFails(AdFormat::Banner, kBanner);
    rig.world.Step();
    ASSERT_TRUE(rig.sdk.levelPlay.bannerRequested);
    rig.sdk.levelPlay.BannerLoaded();
    rig.world.Step();
    EXPECT_DOUBLE_EQ(BannerFailover::NextBackOff(), BannerFailover::kFirstBackOffSeconds);
    EXPECT_FALSE(BannerFailover::RetryPending());
    rig.world.Advance(120);
    EXPECT_EQ(rig.Count("LevelPlay", "LoadBanner"), 2);
}

// Each hand-over goes through the facade's banner guards again: a banner the player hid, a no-ads
// purchase or a layout switched off stops it.
TEST(BannerFailover, HandOverRechecksTheFacadeGuards) {
    struct Case {
        const char* name;
        void (*change)(AdsRig&);
    };
    const Case cases[] = {
        {"banner hidden by the player", [](AdsRig& r) { r.calling->isBannerHiddenFromAd = true; }},
        {"no-ads purchase", [](AdsRig&) { engine::PlayerPrefs::SetInt("adspur", 1); }},
        {"ads switched off", [](AdsRig& r) { r.adds->DisableAds = Adds::Status::Yes; }},
        {"no banner layout", [](AdsRig& r) { r.adds->Banner = Adds::BannerType::None; }},
        {"fail-over switched off", [](AdsRig& r) { r.calling->ShowFailOverBanner = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig rig({.banner = Adds::BannerType::TopBanner, .bannerPrefKey = Adds::AdPrefKey::Max});
        rig.StartNetworks();
        rig.PastFirstBanner();  // the settings component's first request starts the round
        c.change(rig);
        rig.sdk.max.LoadFails(AdFormat::Banner, kBanner);
        rig.world.Advance(100);
        EXPECT_EQ(rig.Count("LevelPlay", "LoadBanner"), 0);
        EXPECT_EQ(MaxRequests(rig), 1);
        EXPECT_FALSE(BannerFailover::RetryPending());
    }
}

TEST(BannerFailover, AFailureOfADestroyedBannerHandsNothingOver) {
    AdsRig rig({.banner = Adds::BannerType::TopBanner, .bannerPrefKey = Adds::AdPrefKey::Max});
    rig.StartNetworks();
    rig.PastFirstBanner();
    rig.calling->HideBanner();
    rig.sdk.max.LoadFails(AdFormat::Banner, kBanner);
    rig.world.Advance(1);
    EXPECT_EQ(rig.Count("LevelPlay", "LoadBanner"), 0);
}

// A hybrid layout handed over from LevelPlay is chosen and laid out on AppLovin itself: going back
// through the facade would route it to the network that has just failed.
TEST(BannerFailover, HybridLayoutHandedOverStaysOnTheNetworkThatTakesIt) {
    AdsRig rig({.banner = Adds::BannerType::SmartBanner, .smartType = Adds::SmartType::Hybrid, .bannerPrefKey = Adds::AdPrefKey::IronSource});
    rig.StartNetworks();
    rig.PastFirstBanner();
    ASSERT_EQ(LevelPlayRequests(rig), 1);
    rig.sdk.levelPlay.BannerLoadFails();
    rig.world.Step();
    EXPECT_EQ(LevelPlayRequests(rig), 1);
    EXPECT_EQ(MaxRequests(rig), 1);
    EXPECT_NE(rig.adds->smartType, Adds::SmartType::Hybrid);
    EXPECT_EQ(rig.Analytics("BannerType_1") + rig.Analytics("BannerType_2"), 1);
}

namespace {
// In-house slots that record what they were asked to show and always have something.
class RecordingInHouse : public IInHouseAds {
public:
    std::vector<std::string> shown;
    bool showing[5] = {};
    bool ShowInHouseAd(Slot slot) override {
        shown.push_back(slot == Slot::TopBanner ? "TopBanner" : slot == Slot::SmartBanner ? "SmartBanner" : "other");
        showing[static_cast<int>(slot)] = true;
        return true;
    }
    void HideInHouseAd(Slot slot) override { showing[static_cast<int>(slot)] = false; }
    bool IsShowing(Slot slot) override { return showing[static_cast<int>(slot)]; }
    void HideAllViews() override {}
};
}  // namespace

// When neither network fills the banner, the in-house banner of the layout stands in 0.1 s later;
// the network banner that loads on a later try takes its place again.
TEST(BannerFailover, TheInHouseBannerStandsInUntilANetworkFills) {
    struct Case {
        Adds::BannerType banner;
        const char* slot;
        IInHouseAds::Slot which;
    };
    for (const Case& c : {Case{Adds::BannerType::TopBanner, "TopBanner", IInHouseAds::Slot::TopBanner},
                          Case{Adds::BannerType::SmartBanner, "SmartBanner", IInHouseAds::Slot::SmartBanner}}) {
        SCOPED_TRACE(c.slot);
        AdsRig rig({.banner = c.banner, .bannerPrefKey = Adds::AdPrefKey::IronSource});
        RecordingInHouse inHouse;
        InHouseAds::Set(&inHouse);
        rig.StartNetworks();
        rig.PastFirstBanner();
        FailBoth(rig);
        EXPECT_TRUE(inHouse.shown.empty());  // not before the short real-time delay
        rig.world.Advance(0.2);
        EXPECT_EQ(inHouse.shown, (std::vector<std::string>{c.slot}));
        FailBoth(rig);  // a late second failure report asks for nothing more while it shows
        rig.world.Advance(0.2);
        EXPECT_EQ(inHouse.shown.size(), 1u);
        rig.world.Advance(30);  // the retry through the facade
        ASSERT_TRUE(rig.sdk.levelPlay.bannerRequested);
        rig.sdk.levelPlay.BannerLoaded();
        rig.world.Step();
        EXPECT_FALSE(inHouse.IsShowing(c.which));
        InHouseAds::Clear(&inHouse);
    }
}

// The stand-in asks the facade's guards again after its delay, and in-house ads switched off by the
// configuration keep it away.
TEST(BannerFailover, TheInHouseStandInKeepsTheBannerGuards) {
    struct Case {
        const char* name;
        void (*change)(AdsRig&);
    };
    const Case cases[] = {
        {"in-house ads off", [](AdsRig& r) { r.adds->DisableInhouse = Adds::Status::Yes; }},
        {"banner hidden by the player", [](AdsRig& r) { r.calling->isBannerHiddenFromAd = true; }},
        {"no-ads purchase", [](AdsRig&) { engine::PlayerPrefs::SetInt("adspur", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig rig({.banner = Adds::BannerType::TopBanner, .bannerPrefKey = Adds::AdPrefKey::IronSource});
        RecordingInHouse inHouse;
        InHouseAds::Set(&inHouse);
        rig.StartNetworks();
        rig.PastFirstBanner();
        FailBoth(rig);
        c.change(rig);  // within the delay
        rig.world.Advance(0.5);
        EXPECT_TRUE(inHouse.shown.empty());
        InHouseAds::Clear(&inHouse);
    }
}
