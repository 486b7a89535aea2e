// The authored ad objects as the start-up places them: configuration read from the bundled sample,
// adapters registered with the facade, and an interstitial asked for through the static wrapper.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/AdsProvider.h"
#include "ads/VexTimer.h"
#include "app/Types.h"
#include "engine/core/Debug.h"
#include "tests/ads/AdsTestKit.h"

namespace {

TEST(AdsPrefab, StartsTheAdLayerFromTheBundledConfiguration) {
    engine::testing::World world;
    RegisterAllTypes();
    world.LoadJson(R"({"objects": [{"id": "ads", "prefab": "Ads"}]})", "AdsPrefab");
    ASSERT_NE(Adds::Instance(), nullptr);
    ASSERT_NE(AddsCalling::Instance(), nullptr);
    ASSERT_NE(VexAds::VexAnalytics::Instance(), nullptr);
    ASSERT_NE(VexAds::VexTimer::Instance(), nullptr);
    EXPECT_NE(AdsNetworks::Get(AdsNetworks::Max), nullptr);
    EXPECT_NE(AdsNetworks::Get(AdsNetworks::IronSource), nullptr);
    for (int i = 0; i < 30 && !AdsProvider::Is_JsonLoaded(); ++i) world.Step();
    ASSERT_TRUE(AdsProvider::Is_JsonLoaded());
    EXPECT_TRUE(AdsProvider::IdsMatched());
    EXPECT_EQ(Adds::Instance()->PrefKey, Adds::AdPrefKey::Max);
    EXPECT_EQ(Adds::Instance()->Banner, Adds::BannerType::SmartBanner);
    // The game lays hide buttons over its banners (the setting is the scene's; its default is off).
    EXPECT_EQ(Adds::Instance()->CanShowBannerHideBtn, Adds::Status::Yes);
    EXPECT_FLOAT_EQ(VexAds::VexTimer::Instance()->TimeToEnd, 45);
    EXPECT_FALSE(engine::Debug::IsLogEnabled()) << "the ad layer mutes the log for the run";

    // Past the grace period, a request on a fresh start reaches a network (or the no-fill path)
    // and logs one of the facade's events.
    engine::PlayerPrefs::SetInt("Show_Ads", 1);
    world.Advance(8);
    AdsManager::Interstitial_Ad();
    // An impression is logged when the network reports the ad displayed, in a later frame.
    world.Advance(1);
    bool logged = false;
    for (auto& r : world.runtime().GetTrace().OfKind("analytics")) {
        const auto e = r["event"].get<std::string>();
        logged = logged || e == "ad_impression" || e == "ad_impression_no_fill";
    }
    EXPECT_TRUE(logged);
}

}  // namespace
