// Native ad screens: what opening and closing one does to the native ad and the in-house slots,
// the sweep of slots that come up late after a close, and the layouts by orientation and device.
#include <gtest/gtest.h>

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/services/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "promo/IH_AdsManager.h"
#include "promo/NativeAdsController.h"
#include "promo/NativeAdsManager.h"
#include "promo/ScreenOrientation_Handler.h"
#include "tests/promo/PromoTestKit.h"

namespace {

using promotest::Catalogue;
using promotest::MakeSlot;
using promotest::Media;
using promotest::PromoTest;
using promotest::Settle;

class NativeSlotsTest : public PromoTest {
protected:
    engine::testing::LoopbackHttpServer server;
    Adds* adds = nullptr;
    AddsCalling* calling = nullptr;
    NativeAdsManager* manager = nullptr;
    IH_AdsManager* registry = nullptr;
    promotest::Slot native, smart;
    engine::GameObject* screen = nullptr;  // a menu carrying a native ad

    void SetUp() override {
        server.Route("/p.png", 200, Media("card.png"));
        server.Route("/l.json", 200, Catalogue({{"P", "p.png", "com.p"}}));
        auto& ads = world.Create("Ads");
        adds = &ads.AddComponent<Adds>();
        calling = &ads.AddComponent<AddsCalling>();
        manager = &ads.AddComponent<NativeAdsManager>();
        native = MakeSlot(world, InHouse::Native, server.Url("/l.json"));
        smart = MakeSlot(world, InHouse::SmartBanner, server.Url("/l.json"));
        registry = &world.Add<IH_AdsManager>("Registry");
        registry->Native = engine::Ref<CrossPromoController>(native.c);
        registry->SmartBanner = engine::Ref<CrossPromoController>(smart.c);
        native.c->FetchInhouseData();
        smart.c->FetchInhouseData();
        Settle(world);
        screen = &world.Create("NativeScreen");
        screen->SetActive(false);
        screen->AddComponent<NativeAdsController>();
    }
};

TEST_F(NativeSlotsTest, WithAdsOffANativeScreenChangesNothing) {
    engine::PlayerPrefs::SetInt("adspur", 1);
    adds->Banner = Adds::BannerType::None;
    manager->CheckBanner = true;  // marks that the screen leaves the flags alone
    calling->CanShowNativeAd = false;
    screen->SetActive(true);
    world.Step();
    EXPECT_FALSE(calling->CanShowNativeAd);
    EXPECT_TRUE(manager->CheckBanner);
    EXPECT_FALSE(smart.c->IsShowing);
    calling->CanShowNativeAd = true;
    manager->CheckNative = false;
    screen->SetActive(false);
    world.Step();
    EXPECT_TRUE(calling->CanShowNativeAd);
    EXPECT_FALSE(manager->CheckNative);
}

// A native slot that finishes showing within 5 s of the screen's close is hidden in that frame; one
// that comes later stays. The smart-banner slot is swept the same way, only without a banner layout.
TEST_F(NativeSlotsTest, SlotsThatComeUpLateAfterTheScreenClosedAreSweptForFiveSeconds) {
    struct Case {
        const char* name;
        Adds::BannerType banner;
        bool smartSlot;
        double after;
        bool swept;
    };
    const Case cases[] = {
        {"native slot after 3 s", Adds::BannerType::TopBanner, false, 3, true},
        {"native slot after 5.5 s", Adds::BannerType::TopBanner, false, 5.5, false},
        {"smart banner slot after 3 s, no banner layout", Adds::BannerType::None, true, 3, true},
        {"smart banner slot after 3 s, top banner layout", Adds::BannerType::TopBanner, true, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        adds->Banner = c.banner;
        screen->SetActive(true);
        world.Step();
        EXPECT_TRUE(calling->CanShowNativeAd);
        EXPECT_EQ(smart.c->IsShowing, c.banner == Adds::BannerType::None);  // shown in place of a banner
        screen->SetActive(false);
        world.Step();
        EXPECT_FALSE(calling->CanShowNativeAd);
        EXPECT_FALSE(smart.c->IsShowing);
        world.Advance(c.after);
        auto& slot = c.smartSlot ? smart : native;
        slot.c->ShowAd();  // its show sequence ends late
        ASSERT_TRUE(slot.c->IsShowing);
        world.Step(2);
        EXPECT_EQ(slot.c->IsShowing, !c.swept);
        EXPECT_EQ(slot.window->ActiveSelf(), !c.swept);
        // Each flag sweeps one late appearance only.
        slot.c->ShowAd();
        world.Step(2);
        EXPECT_TRUE(slot.c->IsShowing);
        slot.c->HideInhouseAd();
        world.Advance(6);
    }
}

// Opening another native screen within the sweep window turns the sweep off at once.
TEST_F(NativeSlotsTest, AnotherNativeScreenWithinTheWindowStopsTheSweep) {
    screen->SetActive(true);
    world.Step();
    screen->SetActive(false);
    world.Advance(1);
    auto& other = world.Create("OtherNativeScreen");
    other.AddComponent<NativeAdsController>();
    world.Step();
    native.c->ShowAd();
    world.Step(2);
    EXPECT_TRUE(native.c->IsShowing);
}

void SetScreen(int width, int height, float dpi) {
    auto& device = engine::Runtime::Current().Get<engine::PlatformService>().device;
    device.SetScreenSize(width, height);
    device.SetDpi(dpi);
}

TEST_F(NativeSlotsTest, AppOpenLayoutByOrientationAndDevice) {
    struct Case {
        const char* name;
        int width, height;
        float dpi;
        engine::Vector2 pos, size;
    };
    const Case cases[] = {
        {"landscape tablet", 2048, 1536, 264, {0, 0}, {0, 850}},
        {"landscape phone", 2340, 1080, 420, {0, 0}, {0, 850}},
        {"portrait tablet", 1536, 2048, 264, {0, 250}, {0, 600}},
        {"portrait phone", 1080, 2340, 420, {0, 350}, {0, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreen(c.width, c.height, c.dpi);
        auto& go = world.Create("AppOpenLayout");
        go.SetActive(false);
        auto& rect = go.AddComponent<engine::RectTransform>();
        go.AddComponent<ScreenOrientation_Handler>().m_Inhouse = ScreenOrientation_Handler::InHouseType::AppOpen;
        go.SetActive(true);
        EXPECT_FLOAT_EQ(rect.anchoredPosition.x, c.pos.x);
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, c.pos.y);
        EXPECT_FLOAT_EQ(rect.sizeDelta.x, c.size.x);
        EXPECT_FLOAT_EQ(rect.sizeDelta.y, c.size.y);
        engine::Object::Destroy(&go);
        world.Step();
    }
}

// The native layout goes under the container of the orientation, stretched over it, and follows a
// rotation that settles within 2 s of the screen opening, not one after.
TEST_F(NativeSlotsTest, NativeLayoutFollowsTheOrientationForTwoSeconds) {
    auto makeContainer = [&](const char* name) {
        auto& c = world.Create(name);
        c.AddComponent<engine::RectTransform>();
        c.AddComponent<engine::Image>();
        c.SetActive(false);
        return &c;
    };
    auto* landscape = makeContainer("Landscape_Container");
    auto* portrait = makeContainer("Potrait_Container");
    SetScreen(1920, 1080, 160);
    auto& go = world.Create("NativeLayout");
    go.SetActive(false);
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.anchoredPosition = {5, 5};
    rect.sizeDelta = {100, 100};
    auto& handler = go.AddComponent<ScreenOrientation_Handler>();
    handler.m_Inhouse = ScreenOrientation_Handler::InHouseType::Native;
    handler.Landscape_Container = engine::Ref<engine::GameObject>(landscape);
    handler.Potrait_Container = engine::Ref<engine::GameObject>(portrait);
    go.SetActive(true);
    EXPECT_EQ(go.GetTransform().Parent(), &landscape->GetTransform());
    EXPECT_EQ(rect.anchorMin.x, 0);
    EXPECT_EQ(rect.anchorMin.y, 0);
    EXPECT_EQ(rect.anchorMax.x, 1);
    EXPECT_EQ(rect.anchorMax.y, 1);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(rect.sizeDelta.y, 0);
    for (auto* c : {landscape, portrait}) {
        EXPECT_TRUE(c->ActiveSelf());
        EXPECT_FALSE(c->GetComponent<engine::Image>()->Enabled());
    }
    world.Advance(1);
    SetScreen(1080, 1920, 160);  // the device turns
    world.Advance(0.3);
    EXPECT_EQ(go.GetTransform().Parent(), &portrait->GetTransform());
    world.Advance(1.5);
    SetScreen(1920, 1080, 160);  // past 2 s: the layout stays
    world.Advance(0.5);
    EXPECT_EQ(go.GetTransform().Parent(), &portrait->GetTransform());
}

}  // namespace
