// The game's own screens carry the ad layer's screen components: the loading screens keep banners
// away, the menu and the result panels have room for a native ad, and the in-house native and
// app-open layouts follow the orientation. Loaded from the real content, as a run loads it.
#include <gtest/gtest.h>

#include <string>

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "app/Types.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/ui/RectTransform.h"
#include "frontend/Resources_Loader.h"
#include "promo/HideBanner.h"
#include "promo/NativeAdsController.h"
#include "promo/NativeAdsManager.h"
#include "promo/ScreenOrientation_Handler.h"
#include "tests/common/World.h"

namespace {

using engine::GameObject;
using engine::testing::World;

class AdScreensTest : public ::testing::Test {
protected:
    World world;

    void Load(const std::string& scene) {
        RegisterAllTypes();
        engine::InstallPlatform(world.runtime(), {world.DataDir(), true});
        auto& scenes = world.runtime().Scenes();
        Resources_Loader::Execute();
        scenes.LoadSceneNow(*scenes.NameAt(0));
        scenes.LoadSceneNow(scene);
        world.Step(2);
    }
    GameObject& Screen(const std::string& name) {
        GameObject* o = world.Find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Banner take-downs asked of either network's SDK.
    int BannerHides() {
        int n = 0;
        for (auto& r : world.runtime().GetTrace().OfKind("sdk")) {
            const std::string call = r.value("call", "");
            n += call == "HideBanner" || call == "DestroyBanner";
        }
        return n;
    }
};

TEST_F(AdScreensTest, EachScreenCarriesItsAdComponent) {
    struct Case {
        const char* scene;
        const char* screen;
        const char* component;
    };
    const Case cases[] = {
        {"MainMenu", "LoadingPanel", "HideBanner"},
        {"MainMenu", "MainMenuSafeArea", "NativeAdsController"},
        {"House", "LoadingPanel", "HideBanner"},
        {"Level1", "LoadingPanel", "HideBanner"},
        {"Level1", "CompletedPanel", "NativeAdsController"},
        {"Level1", "FailedPanel", "NativeAdsController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.screen);
        world.Restart();
        Load(c.scene);
        ASSERT_EQ(world.runtime().Scenes().ActiveScene().Name(), c.scene);
        auto& screen = Screen(c.screen);
        const std::string kind = c.component;
        const bool found = kind == "HideBanner" ? screen.GetComponent<HideBanner>() != nullptr
                                                : screen.GetComponent<NativeAdsController>() != nullptr;
        EXPECT_TRUE(found) << kind;
    }
}

// The failed panel allows the native ad while it is open; closing it hides the native ad and has
// the manager sweep late ones. The loading screen takes banners down as it opens and keeps doing so.
TEST_F(AdScreensTest, ResultPanelsAllowTheNativeAdAndTheLoadingScreenKeepsBannersAway) {
    Load("Level1");
    auto* calling = AddsCalling::Instance();
    ASSERT_NE(calling, nullptr);
    auto& failed = Screen("FailedPanel");
    ASSERT_FALSE(failed.ActiveSelf());
    failed.SetActive(true);
    world.Step();
    EXPECT_TRUE(calling->CanShowNativeAd);
    failed.SetActive(false);
    world.Step();
    EXPECT_FALSE(calling->CanShowNativeAd);
    ASSERT_NE(NativeAdsManager::Instance(), nullptr);
    EXPECT_TRUE(NativeAdsManager::Instance()->CheckNative);

    auto& loading = Screen("LoadingPanel");
    const int before = BannerHides();
    loading.SetActive(true);
    world.Step();
    const int atOpen = BannerHides();
    EXPECT_GT(atOpen, before);
    world.Advance(2);
    EXPECT_GT(BannerHides(), atOpen);  // the repeat catches banners that load after the screen opened
}

// The in-house native picture moves into the landscape container of its window on a landscape
// screen; the app-open band takes the landscape position and height.
TEST_F(AdScreensTest, InHouseLayoutsFollowTheOrientation) {
    Load("Level1");
    auto* adds = Adds::Instance();
    ASSERT_NE(adds, nullptr);
    ASSERT_FALSE(adds->IsPortrait());
    auto& native = Screen("InHouseNative");
    GameObject* frame = nullptr;
    GameObject* landscape = nullptr;
    for (auto* t : native.GetComponentsInChildren<engine::RectTransform>(true)) {
        auto& o = t->GetGameObject();
        if (o.GetComponent<ScreenOrientation_Handler>()) frame = &o;
        if (o.Name() == "Landscape_Container") landscape = &o;
    }
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(landscape, nullptr);
    auto* handler = frame->GetComponent<ScreenOrientation_Handler>();
    EXPECT_EQ(handler->m_Inhouse, ScreenOrientation_Handler::InHouseType::Native);
    handler->SetOrientation();
    EXPECT_EQ(frame->GetTransform().Parent(), &landscape->GetTransform());
    EXPECT_TRUE(landscape->ActiveSelf());

    auto& big = Screen("InHouseBig");
    ScreenOrientation_Handler* band = nullptr;
    for (auto* t : big.GetComponentsInChildren<engine::RectTransform>(true))
        if (auto* h = t->GetGameObject().GetComponent<ScreenOrientation_Handler>()) band = h;
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->m_Inhouse, ScreenOrientation_Handler::InHouseType::AppOpen);
    band->SetOrientation();
    auto* rt = band->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rt->anchoredPosition.y, 0);
    EXPECT_EQ(rt->sizeDelta.x, 0);
    EXPECT_EQ(rt->sizeDelta.y, 850);
}

}  // namespace
