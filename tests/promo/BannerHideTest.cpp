#include <gtest/gtest.h>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "promo/HideBannerBtnController.h"
#include "promo/HideBannerHandler.h"
#include "tests/promo/PromoTestKit.h"

namespace {

using promotest::PromoTest;

class BannerHideTest : public PromoTest {
protected:
    Adds* adds = nullptr;
    AddsCalling* calling = nullptr;
    HideBannerHandler* handler = nullptr;
    engine::RectTransform* containers[2] = {};

    void SetUp() override {
        auto& root = world.Create("Ads");
        adds = &root.AddComponent<Adds>();
        calling = &root.AddComponent<AddsCalling>();
        adds->CanShowBannerHideBtn = Adds::Status::Yes;
        auto& h = world.Create("HideBannerHandler");
        h.SetActive(false);
        handler = &h.AddComponent<HideBannerHandler>();
        for (int i = 0; i < 2; ++i) {
            auto& c = engine::GameObject::Create("Container" + std::to_string(i));
            c.GetTransform().SetParent(&h.GetTransform());
            containers[i] = &c.AddComponent<engine::RectTransform>();
            containers[i]->anchorMin = containers[i]->anchorMax = containers[i]->pivot = {1, 1};  // as authored
            c.AddComponent<HideBannerBtnController>();
            c.SetActive(false);
            handler->bannerContainers[static_cast<std::size_t>(i)].BtnContainer = engine::Ref<engine::RectTransform>(containers[i]);
        }
        h.SetActive(true);
        world.Step();
    }
};

TEST_F(BannerHideTest, ButtonsTakeTheirSlotSizeAndAnchoring) {
    struct Case {
        const char* name;
        Adds::BannerType banner;
        bool levelPlay;
        bool main;
        bool dual;
        float width, height;
        int slot;
        engine::Vector2 anchor;
        engine::Vector2 size;
    };
    const Case cases[] = {
        {"LevelPlay in a dual layout", Adds::BannerType::TopBanner, true, false, true, 320, 50, 0, {0.5f, 1}, {960, 150}},
        {"main id, dual", Adds::BannerType::TopBanner, false, true, true, 400, 60, 0, {0, 1}, {1200, 180}},
        {"second id, dual", Adds::BannerType::TopBanner, false, false, true, 400, 60, 1, {1, 1}, {1200, 180}},
        // The headless screen (1920 x 1080 at 160 dpi) is a tablet: 468 × 3 wide.
        {"smart banner width", Adds::BannerType::SmartBanner, false, true, false, 728, 90, 0, {0.5f, 1}, {1404, 270}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        adds->Banner = c.banner;
        const std::string id = c.levelPlay ? "" : (c.main ? AddIds::Get().AppLovinBannerId : std::string("second-unit"));
        handler->ShowBannerHideBtn(2, c.width, c.height, c.levelPlay, id, c.dual);
        auto* rt = containers[c.slot];
        EXPECT_EQ(handler->count, c.slot);
        EXPECT_TRUE(rt->GetGameObject().ActiveSelf());
        EXPECT_EQ(rt->anchorMin.x, c.anchor.x);
        EXPECT_EQ(rt->anchorMin.y, c.anchor.y);
        EXPECT_FLOAT_EQ(rt->sizeDelta.x, c.size.x);
        EXPECT_FLOAT_EQ(rt->sizeDelta.y, c.size.y);
        EXPECT_EQ(rt->GetComponent<HideBannerBtnController>()->RefNo, c.slot);
        EXPECT_TRUE(handler->bannerContainers[static_cast<std::size_t>(c.slot)].IsSet);
        EXPECT_EQ(handler->bannerContainers[static_cast<std::size_t>(c.slot)].bannerId, id);
        rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    }
    EXPECT_TRUE(world.runtime().GetLog().Contains("Width :1404  Height :270"));
}

TEST_F(BannerHideTest, TheTutorialTapBringsTheBannerBackAfterThirtyAndAHalfSecondsWithNoAd) {
    handler->ShowTutorial();
    EXPECT_TRUE(handler->isTutorial);
    EXPECT_FLOAT_EQ(containers[0]->sizeDelta.x, 800);
    EXPECT_FLOAT_EQ(containers[0]->sizeDelta.y, 110);
    containers[0]->GetComponent<HideBannerBtnController>()->HideBannerBtn();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BannerTutorial"), 1);
    EXPECT_TRUE(calling->isBannerHiddenFromAd);
    EXPECT_TRUE(world.runtime().GetTrace().OfKind("analytics").empty());
    world.Advance(29.9);
    EXPECT_TRUE(calling->isBannerHiddenFromAd);
    world.Advance(0.2);
    EXPECT_FALSE(calling->isBannerHiddenFromAd);
}

TEST_F(BannerHideTest, ButtonsAreReleasedForTheBannerTheyWereMadeFor) {
    handler->ShowBannerHideBtn(1, 320, 50, false, "second-unit", true);
    ASSERT_TRUE(handler->bannerContainers[1].IsSet);
    // The remote configuration changes the ids after the button was laid.
    AddIds::Get().AppLovinBanner2Id = "another-unit";
    handler->HideWithFailed("another-unit", false);
    EXPECT_TRUE(handler->bannerContainers[1].IsSet);
    handler->HideWithFailed("second-unit", false);
    EXPECT_FALSE(handler->bannerContainers[1].IsSet);
    EXPECT_FALSE(containers[1]->GetGameObject().ActiveSelf());
    EXPECT_EQ(handler->bannerContainers[1].bannerId, "");
}

TEST_F(BannerHideTest, DestroyingTheHandlerWhileTheBannerIsHiddenLetsBannersBackIn) {
    engine::PlayerPrefs::SetInt("BannerTutorial", 1);
    handler->ShowBannerHideBtn(1, 320, 50, true, "", false);
    containers[0]->GetComponent<HideBannerBtnController>()->HideBannerBtn();
    ASSERT_TRUE(calling->isBannerHiddenFromAd);
    engine::Object::Destroy(&handler->GetGameObject());
    world.Step(2);
    EXPECT_FALSE(calling->isBannerHiddenFromAd);
}

}  // namespace
