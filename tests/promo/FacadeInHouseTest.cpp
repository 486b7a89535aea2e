#include <gtest/gtest.h>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/BannerHideHandlers.h"
#include "ads/FullScreenAds.h"
#include "ads/LevelsAdsHandler.h"
#include "ads/VexAnalytics.h"
#include "promo/HideBannerHandler.h"
#include "promo/IH_AdsManager.h"
#include "promo/IH_VideoAdsManager.h"
#include "tests/promo/PromoTestKit.h"

namespace {

using promotest::Catalogue;
using promotest::MakeSlot;
using promotest::Media;
using promotest::PromoTest;
using promotest::Settle;

class FacadeInHouseTest : public PromoTest {
protected:
    engine::testing::LoopbackHttpServer server;

    int Events(const std::string& name) {
        int n = 0;
        for (auto& r : world.runtime().GetTrace().OfKind("analytics")) n += r.value("event", "") == name;
        return n;
    }

    // The ad layer with the two full-screen in-house slots filled from one catalogue and no network.
    struct Rig {
        AddsCalling* calling = nullptr;
        IH_AdsManager* registry = nullptr;
        promotest::Slot ad, big;
    };
    Rig MakeRig() {
        AddIds::Get().AdsMissCount = 0;
        server.Route("/p.png", 200, Media("card.png"));
        server.Route("/l.json", 200, Catalogue({{"P", "p.png", "com.p"}, {"Q", "p.png", "com.q"}}));
        Rig r;
        world.Add<Adds>("Adds");
        r.calling = &world.Add<AddsCalling>("Calling");
        world.Add<VexAds::VexAnalytics>("Analytics");
        r.ad = MakeSlot(world, InHouse::InhouseAd, server.Url("/l.json"));
        r.big = MakeSlot(world, InHouse::AppOpen, server.Url("/l.json"));
        r.registry = &world.Add<IH_AdsManager>("Registry");
        r.registry->InHouseAd = engine::Ref<CrossPromoController>(r.ad.c);
        r.registry->Big = engine::Ref<CrossPromoController>(r.big.c);
        r.ad.c->FetchInhouseData();
        r.big.c->FetchInhouseData();
        Settle(world);
        return r;
    }
    std::vector<std::string> Dropped() {
        std::vector<std::string> out;
        for (auto& r : world.runtime().GetTrace().OfKind("ad"))
            if (r.value("event", "") == "dropped") out.push_back(r.value("format", "") + " under " + r.value("onScreen", ""));
        return out;
    }
};

// With no network ad, the interstitial request falls to the in-house ad; the event is sent only
// when the in-house slot really shows something.
TEST_F(FacadeInHouseTest, InHouseAdShownOnlyWhenTheSlotHasSomethingToShow) {
    for (bool withApps : {false, true}) {
        SCOPED_TRACE(withApps ? "with apps" : "empty slot");
        world.Restart();
        AddIds::Get().AdsMissCount = 0;
        server.Route("/p.png", 200, Media("card.png"));
        server.Route("/l.json", 200, withApps ? Catalogue({{"P", "p.png", "com.p"}}) : Catalogue({}));
        server.Route("/b.json", 200, Catalogue({{"P", "p.png", "com.p"}}));
        world.Add<Adds>("Adds");
        auto& calling = world.Add<AddsCalling>("Calling");
        world.Add<VexAds::VexAnalytics>("Analytics");
        auto slot = MakeSlot(world, InHouse::InhouseAd, server.Url("/l.json"));
        auto& registry = world.Add<IH_AdsManager>("Registry");
        registry.InHouseAd = engine::Ref<CrossPromoController>(slot.c);
        slot.c->FetchInhouseData();
        Settle(world);
        // An in-house banner on screen stays unless the in-house ad really takes the screen.
        auto banner = MakeSlot(world, InHouse::TopBanner, server.Url("/b.json"));
        registry.TopBanner = engine::Ref<CrossPromoController>(banner.c);
        banner.c->FetchInhouseData();
        Settle(world);
        ASSERT_TRUE(registry.ShowInHouseAd(IInHouseAds::Slot::TopBanner));
        world.Step(2);
        calling.ShowAds();
        world.Step(3);
        EXPECT_EQ(Events("Inhouse_Ad_Shown"), withApps ? 1 : 0);
        EXPECT_EQ(slot.c->IsShowing, withApps);
        EXPECT_EQ(banner.c->IsShowing, !withApps);
    }
}

// A network's full-screen ad holds the ad layer's on-screen state: neither in-house full-screen
// slot comes up over it, whoever asks; once it closes they show, and hold the state themselves.
TEST_F(FacadeInHouseTest, InHouseFullScreenAdsNeverShowOverANetworksAd) {
    auto r = MakeRig();
    using VexAds::FullScreenAds;
    const int network = 0;  // stands for the adapter that reports the close
    struct Case {
        const char* name;
        IInHouseAds::Slot slot;
        promotest::Slot Rig::*view;
        const char* reason;
    };
    const Case cases[] = {{"in-house interstitial", IInHouseAds::Slot::InHouseAd, &Rig::ad, "in_house"},
                          {"in-house app-open", IInHouseAds::Slot::Big, &Rig::big, "in_house_app_open"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& view = r.*(c.view);
        const auto token = FullScreenAds::Begin("interstitial", &network);
        ASSERT_NE(token, 0u);
        EXPECT_FALSE(r.registry->ShowInHouseAd(c.slot));
        view.c->ShowAd();  // as the diagnostics panel asks
        world.Step(3);
        EXPECT_FALSE(view.c->IsShowing);
        EXPECT_FALSE(view.window->ActiveSelf());
        EXPECT_EQ(FullScreenAds::Reason(), "interstitial");
        FullScreenAds::EndOwnedBy(&network);
        EXPECT_TRUE(r.registry->ShowInHouseAd(c.slot));
        world.Step(3);
        EXPECT_TRUE(view.c->IsShowing);
        EXPECT_EQ(FullScreenAds::Reason(), c.reason);
        r.registry->HideInHouseAd(c.slot);
        EXPECT_FALSE(FullScreenAds::OnScreen());
    }
}

// While the in-house interstitial is on screen, the facade's full-screen requests are dropped with
// the trace's "dropped" record, and the in-house app-open ad stays down; its hide lets them in.
TEST_F(FacadeInHouseTest, RequestsWhileTheInHouseInterstitialIsOnScreenAreDropped) {
    auto r = MakeRig();
    r.calling->ShowAds();  // no network: the in-house interstitial
    world.Step(3);
    ASSERT_TRUE(r.ad.c->IsShowing);
    EXPECT_EQ(Events("Inhouse_Ad_Shown"), 1);
    r.calling->ShowAds();
    r.calling->ShowRewardedAds(nullptr);
    r.registry->ShowInHouseAd(IInHouseAds::Slot::Big);
    r.big.c->ShowAd();
    world.Step(3);
    EXPECT_FALSE(r.big.c->IsShowing);
    EXPECT_EQ(Dropped(), (std::vector<std::string>{"interstitial under in_house", "rewarded under in_house"}));
    EXPECT_EQ(Events("Inhouse_Ad_Shown"), 1);
    r.ad.c->HideInhouseAd();
    EXPECT_FALSE(VexAds::FullScreenAds::OnScreen());
    EXPECT_TRUE(r.registry->ShowInHouseAd(IInHouseAds::Slot::Big));
    world.Step(3);
    EXPECT_TRUE(r.big.c->IsShowing);
}

// The in-house app-open ad gives way to an interstitial about to show: it is hidden first, so the
// interstitial (here the in-house one, as no network fills) is the only full-screen ad.
TEST_F(FacadeInHouseTest, TheInHouseAppOpenAdGivesWayToAnInterstitial) {
    auto r = MakeRig();
    ASSERT_TRUE(r.registry->ShowInHouseAd(IInHouseAds::Slot::Big));
    world.Step(3);
    ASSERT_TRUE(r.big.c->IsShowing);
    r.calling->ShowAds();
    world.Step(3);
    EXPECT_FALSE(r.big.c->IsShowing);
    EXPECT_TRUE(r.ad.c->IsShowing);
    EXPECT_EQ(VexAds::FullScreenAds::Reason(), "in_house");
    EXPECT_TRUE(Dropped().empty());
}

// The ad layer reaches the in-house registry, the video manager and the hide-button handler through
// plain pointers: each one's end takes it off its seam, so no later call reaches a freed object.
TEST_F(FacadeInHouseTest, AnEndedRegistryLeavesNoPointerBehindOnItsSeam) {
    auto& registry = world.Add<IH_AdsManager>("Registry");
    auto& videos = world.Add<IH_VideoAdsManager>("Videos");
    auto& handler = world.Add<HideBannerHandler>("HideBannerHandler");
    world.Step();
    ASSERT_EQ(InHouseAds::Instance(), &registry);
    ASSERT_EQ(InHouseVideos::Instance(), &videos);
    ASSERT_EQ(BannerHideHandlers::Instance(), &handler);
    engine::Object::Destroy(&registry.GetGameObject());
    engine::Object::Destroy(&videos.GetGameObject());
    engine::Object::Destroy(&handler.GetGameObject());
    world.Step();
    EXPECT_EQ(InHouseAds::Instance(), nullptr);
    EXPECT_EQ(InHouseVideos::Instance(), nullptr);
    EXPECT_EQ(BannerHideHandlers::Instance(), nullptr);
}

}  // namespace
