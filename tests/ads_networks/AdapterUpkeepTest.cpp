#include <gtest/gtest.h>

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

class DownloadedVideos : public IInHouseVideos {
public:
    explicit DownloadedVideos(int n) : count(n) {}
    int DownloadedVideoCount() const override { return count; }
    int count;
};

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
        engine::testing::World world;
        engine::PlayerPrefs::SetInt("adspur", 0);
        DownloadedVideos manager(c.videos);
        if (c.videos >= 0) InHouseVideos::Set(&manager);
        EXPECT_EQ(TileVideos(world, 3), c.useVideo);
        InHouseVideos::Clear(&manager);
        EXPECT_EQ(InHouseVideos::Instance(), nullptr);
    }
}

// Identifiers downloaded after a banner went up are used from the next request on; the banner
// that went up under the old ones must still go when the banners are hidden.
TEST(AppLovinAdsManager, HideRemovesBannersCreatedUnderIdsReplacedSince) {
    const std::string newLeft = "banner00000000003";
    const std::string newRight = "banner00000000004";
    AdsRig rig({.banner = Adds::BannerType::SmartBanner, .smartType = Adds::SmartType::Dual, .bannerPrefKey = Adds::AdPrefKey::Max});
    rig.StartNetworks();
    rig.calling->ShowBanner();
    ASSERT_EQ(rig.sdk.max.banners.size(), 2u);
    AddIds::Get().AppLovinBannerId = newLeft;
    AddIds::Get().AppLovinBanner2Id = newRight;

    rig.calling->ShowBanner();
    EXPECT_EQ(rig.sdk.max.banners.count(kBanner), 0u);
    EXPECT_EQ(rig.sdk.max.banners.count(kBanner2), 0u);
    ASSERT_EQ(rig.sdk.max.banners.count(newLeft), 1u);
    EXPECT_EQ(rig.sdk.max.banners.at(newLeft).position, engine::sdk::BannerPosition::TopLeft);
    EXPECT_EQ(rig.sdk.max.banners.count(newRight), 1u);

    rig.calling->HideBanner();
    EXPECT_TRUE(rig.sdk.max.banners.empty());
}
