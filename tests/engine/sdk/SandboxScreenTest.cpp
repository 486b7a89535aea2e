/*
 * Drives sandbox ads through a simulated world and checks what they put on screen, as game objects
 * found by name. Each test installs the networks, attaches a CallbackLog and initialises MAX
 * through InitMax, then lets virtual time run past the 0.5 s load before looking for the ad. Taps
 * are sent by object name, and the log shows which ad callbacks they caused.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/sdk/SandboxNetworks.h"
#include "engine/sdk/SandboxScreen.h"
#include "engine/services/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/sdk/SdkTestSupport.h"

namespace engine::testing {
namespace {

using Json = nlohmann::json;
using sdk::MaxAds;

TEST(SandboxScreen, AFullScreenAdIsATopMostPanelWhoseButtonsScriptsTapByName) {
    World world;
    sdk::InstallAdNetworks(world.runtime(), sdk::AdSettings::FromJson(Json::parse(R"({"sandbox": {"AppLovin": {"rewarded": {"watchSeconds": 3}}}})")));
    CallbackLog log;
    InitMax(world);
    MaxAds::LoadRewarded("rv");
    world.Advance(0.6);
    EXPECT_EQ(world.Find("SandboxAd"), nullptr);
    // Initialising and loading have already left entries; they are dropped so that the exact
    // comparison below sees just the callbacks of the show.
    log.Clear();
    MaxAds::ShowRewarded("rv");
    world.Step(2);
    ASSERT_NE(world.Find("SandboxAd"), nullptr);
    EXPECT_EQ(world.Find("SandboxAdTitle")->GetComponent<Text>()->text, "Sandbox rewarded video\nAppLovin \xC2\xB7 rv");
    EXPECT_EQ(world.Find("SandboxAdCountdown")->GetComponent<Text>()->text, "Reward in 3 s");
    world.Advance(1.0);
    EXPECT_EQ(world.Find("SandboxAdCountdown")->GetComponent<Text>()->text, "Reward in 2 s");
    // The panel covers the whole screen.
    const Vector2 screen = UiSystem::Current().ScreenSize();
    EXPECT_FLOAT_EQ(RectTransform::Of(*world.Find("SandboxAd")).screenRect().height, screen.y);
    world.Script(Json::parse(R"({"events": [{"t": 0.1, "tap": "SandboxAdClick"}, {"t": 0.2, "tap": "SandboxAdClose"}]})"));
    world.Advance(0.4);
    // The close tap comes little more than a second into the 3 s watch, so no reward entry may
    // appear. Comparing the whole list checks that absence as well as the order.
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"max.rewarded.displayed rv", "max.rewarded.clicked rv", "max.rewarded.hidden rv"}));
    world.Step(2);
    EXPECT_EQ(world.Find("SandboxAd"), nullptr);
}

TEST(SandboxScreen, BannersSitWhereTheAdapterPutThemAndTakeClicks) {
    World world;
    world.runtime().Get<InputSystem>().SetScreenSize({1080, 1920});
    auto& device = world.runtime().Get<PlatformService>().device;
    device.SetScreenSize(1080, 1920);
    // 480 dpi over the 160 dpi baseline gives density 3, so the 320-point width becomes 960
    // pixels.
    device.SetDpi(480);
    sdk::InstallAdNetworks(world.runtime(), {});
    CallbackLog log;
    InitMax(world);
    MaxAds::CreateBanner("top", sdk::BannerPosition::TopCenter);
    MaxAds::SetBannerWidth("top", 320);
    MaxAds::ShowBanner("top");
    world.Advance(0.6);
    world.Step(2);
    GameObject* banner = world.Find("SandboxBanner_AppLovin_top");
    ASSERT_NE(banner, nullptr);
    // 320 x 50 points at density 3, centred at the top (screen rectangles count from the bottom).
    const auto& r = RectTransform::Of(*banner).screenRect();
    EXPECT_FLOAT_EQ(r.width, 960);
    EXPECT_FLOAT_EQ(r.height, 150);
    // Centred: (1080 - 960) / 2 leaves 60 pixels on either side.
    EXPECT_FLOAT_EQ(r.x, 60);
    EXPECT_FLOAT_EQ(r.y, 1920 - 150);
    EXPECT_EQ(UiSystem::Current().Events().TapByName("SandboxBanner_AppLovin_top"), EventSystem::TapResult::Clicked);
    world.Step(2);
    EXPECT_NE(log.Find("max.banner.clicked top"), nullptr);
    MaxAds::DestroyBanner("top");
    world.Step(2);
    EXPECT_EQ(world.Find("SandboxBanner_AppLovin_top"), nullptr);
}

}  // namespace
}  // namespace engine::testing
