#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsManager.h"
#include "ads/VexAnalytics.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "promo/HideBannerBtnController.h"
#include "promo/HideBanner.h"
#include "promo/HideBannerHandler.h"
#include "promo/VexAutoBannerToturial.h"
#include "tests/ads/AdsTestKit.h"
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

// With the analytics sink in place and ads at the full rate: the tutorial's tap is paid with
// nothing, while the next tap on a real banner's button is (its event reaches the sink).
TEST_F(BannerHideTest, TheTutorialTapBringsTheBannerBackAfterThirtyAndAHalfSecondsWithNoAd) {
    world.Add<VexAds::VexAnalytics>("Analytics");
    adds->Ads = Adds::AdsPercentage::P100;
    world.Step();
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
    handler->ShowBannerHideBtn(1, 320, 50, true, "", false);
    containers[0]->GetComponent<HideBannerBtnController>()->HideBannerBtn();
    std::vector<std::string> events;
    for (auto& r : world.runtime().GetTrace().OfKind("analytics")) events.push_back(r.value("event", ""));
    EXPECT_NE(std::find(events.begin(), events.end(), "Hide_Banner"), events.end());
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

// The facade's networks as scripted ones, ready with both full-screen formats, and the analytics sink.
class PaidHideTest : public BannerHideTest {
protected:
    std::vector<std::string> calls;
    adstest::ScriptedNetwork max{"Max", calls};
    adstest::ScriptedNetwork levelPlay{"LevelPlay", calls};

    void SetUp() override {
        BannerHideTest::SetUp();
        world.Add<VexAds::VexAnalytics>("Analytics");
        AdsNetworks::Set(AdsNetworks::Max, &max);
        AdsNetworks::Set(AdsNetworks::IronSource, &levelPlay);
        engine::PlayerPrefs::SetInt("Show_Ads", 1);
        engine::PlayerPrefs::SetInt("BannerTutorial", 1);
        adds->Banner = Adds::BannerType::TopBanner;
        adds->BannerPrefKey = Adds::AdPrefKey::IronSource;
    }
    void TearDown() override {
        AdsNetworks::Clear(AdsNetworks::Max, &max);
        AdsNetworks::Clear(AdsNetworks::IronSource, &levelPlay);
    }
    void Ready() {
        for (auto* n : {&max, &levelPlay}) n->interstitialReady = n->rewardedReady = true;
    }
    int Calls(const std::string& suffix) {
        int n = 0;
        for (auto& c : calls) n += c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0;
        return n;
    }
    std::vector<std::string> Analytics() {
        std::vector<std::string> out;
        for (auto& r : world.runtime().GetTrace().OfKind("analytics")) out.push_back(r.value("event", ""));
        return out;
    }
};

// A tap on the hide button is paid with an interstitial, a rewarded hide with a rewarded video, and at
// the 50 % ad rate with nothing; every way the banner is gone for 60 s, show requests are ignored
// meanwhile, and it is asked for again 0.5 s after the flag clears.
TEST_F(PaidHideTest, AHideIsPaidWithItsAdAndTheBannerComesBackAfterSixtyAndAHalfSeconds) {
    struct Case {
        const char* name;
        Adds::AdsPercentage rate;
        bool rewarded;
        std::vector<std::string> events;
        const char* show;
    };
    const Case cases[] = {
        {"tap", Adds::AdsPercentage::P100, false, {"Hide_Banner"}, ".ShowInterstitial"},
        {"rewarded hide", Adds::AdsPercentage::P100, true, {"Hide_Banner_RV"}, ".ShowRewarded"},
        {"ads at 50 %", Adds::AdsPercentage::P50, true, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        adds->Ads = c.rate;
        Ready();
        calls.clear();
        const auto before = Analytics().size();
        handler->ShowBannerHideBtn(1, 320, 50, true, "", false);
        ASSERT_TRUE(handler->bannerContainers[0].IsSet);
        if (c.rewarded)
            handler->HideBanner(true);
        else
            containers[0]->GetComponent<HideBannerBtnController>()->HideBannerBtn();
        EXPECT_FALSE(handler->bannerContainers[0].IsSet);
        EXPECT_FALSE(containers[0]->GetGameObject().ActiveSelf());
        EXPECT_EQ(Calls("LevelPlay.HideBanner"), 1);  // the covered banner is destroyed
        const auto all = Analytics();
        std::vector<std::string> events(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        std::erase_if(events, [](const std::string& e) { return e.rfind("Hide_Banner", 0) != 0; });
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(Calls(".ShowInterstitial") + Calls(".ShowRewarded"), c.show ? 1 : 0);
        if (c.show) {
            EXPECT_EQ(Calls(c.show), 1);
        }
        max.Close(c.rewarded);
        levelPlay.Close(c.rewarded);
        calling->ShowBanner();
        world.Advance(59.9);
        calling->ShowBanner();
        EXPECT_EQ(Calls(".ShowBanner"), 0);
        EXPECT_TRUE(calling->isBannerHiddenFromAd);
        world.Advance(0.3);
        EXPECT_FALSE(calling->isBannerHiddenFromAd);
        EXPECT_EQ(Calls(".ShowBanner"), 0);
        world.Advance(0.4);
        EXPECT_EQ(Calls("LevelPlay.ShowBanner"), 1);
    }
}

// The video that pays for a rewarded hide carries no reward: its reward report never pays an earlier
// rewarded request that closed unpaid.
TEST_F(PaidHideTest, ARewardedHidePaysNoEarlierReward) {
    adds->Ads = Adds::AdsPercentage::P100;
    int paid = 0;
    max.rewardedReady = true;
    AdsManager::Rewarded_Ad([&] { ++paid; });
    ASSERT_EQ(max.rewardedShown, 1);
    max.Close(true);  // closed early: unpaid
    world.Advance(4);
    max.rewardedReady = true;
    handler->ShowBannerHideBtn(1, 320, 50, true, "", false);
    handler->HideBanner(true);
    ASSERT_EQ(max.rewardedShown, 2);
    AddsCalling::ClaimReward(&max);
    max.Close(true);
    world.Step();
    EXPECT_EQ(paid, 0);
}

// A screen that must show no banner takes banners down when it opens and keeps doing so every 0.5 s
// of real time for 5 s, so one that finishes loading just after is hidden too; closing it asks for
// the banner again.
TEST_F(PaidHideTest, AScreenWithoutBannersKeepsLateBannersAwayForFiveSeconds) {
    auto& screen = world.Create("ShopScreen");
    screen.SetActive(false);
    screen.AddComponent<HideBanner>();
    screen.SetActive(true);
    EXPECT_GE(levelPlay.bannersHidden, 1);
    world.Advance(4.2);
    const int at42 = levelPlay.bannersHidden;
    world.Advance(0.6);  // a banner that loaded at 4.2 s is down by 4.8 s
    EXPECT_GT(levelPlay.bannersHidden, at42);
    world.Advance(0.6);
    const int after = levelPlay.bannersHidden;
    world.Advance(3);
    EXPECT_EQ(levelPlay.bannersHidden, after);
    const int shown = Calls("LevelPlay.ShowBanner");  // the settings component's own request at 7 s
    screen.SetActive(false);
    EXPECT_EQ(Calls("LevelPlay.ShowBanner"), shown + 1);
}

// The tutorial starts once: after a scene load outside the first scene and its delay; never in the
// first scene, and never again once it has been completed.
TEST_F(BannerHideTest, TheBannerTutorialStartsOnceAfterASceneLoad) {
    const auto& build = world.runtime().Scenes().BuildScenes();
    ASSERT_GE(build.size(), 2u);
    engine::DontDestroyOnLoad(handler->GetGameObject());
    engine::DontDestroyOnLoad(adds->GetGameObject());
    auto& starter = world.Create("BannerTutorialStarter");
    engine::DontDestroyOnLoad(starter);
    auto& tutorial = starter.AddComponent<VexAutoBannerToturial>();
    tutorial.Delay = 2;
    auto load = [&](const std::string& name) {
        world.runtime().Scenes().LoadSceneFromJson(nlohmann::json{{"objects", nlohmann::json::array()}}, name, engine::LoadSceneMode::Single);
        world.Step();
    };
    load(build[0]);
    world.Advance(3);
    EXPECT_FALSE(handler->isTutorial);
    load(build[1]);
    world.Advance(1.5);
    EXPECT_FALSE(handler->isTutorial);
    world.Advance(1);
    EXPECT_TRUE(handler->isTutorial);
    EXPECT_EQ(starter.GetComponent<VexAutoBannerToturial>(), nullptr);  // it removed itself
    containers[0]->GetComponent<HideBannerBtnController>()->HideBannerBtn();
    ASSERT_EQ(engine::PlayerPrefs::GetInt("BannerTutorial"), 1);
    EXPECT_FALSE(handler->isTutorial);

    // A later run: the completed tutorial removes its starter at once.
    auto& again = world.Create("BannerTutorialStarter2");
    engine::DontDestroyOnLoad(again);
    again.AddComponent<VexAutoBannerToturial>().Delay = 0.5f;
    world.Step();
    EXPECT_EQ(again.GetComponent<VexAutoBannerToturial>(), nullptr);
    load(build[1]);
    world.Advance(1);
    EXPECT_FALSE(handler->isTutorial);
}

}  // namespace
