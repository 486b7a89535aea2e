#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Types.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "frontend/Resources_Loader.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// The tallest ad banner (a tablet's smart banner) in the SDK's points; banners sit in the top row
// (top left, top centre, top right).
constexpr float kTallestBannerPoints = 90;

TEST(HudLayout, ShopButtonIsClearOfTheBannerRowAndOfTheHandsButton) {
    World world;
    RegisterAllTypes();
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    Resources_Loader::Execute();
    world.runtime().Scenes().LoadSceneNow("Level0");
    for (int i = 0; i < 5; ++i) world.Step();

    auto rectOf = [&](const std::string& name) {
        GameObject* go = world.Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go ? go->GetComponent<RectTransform>()->screenRect() : Rect{};
    };
    const Rect shop = rectOf("ShopButton");
    const Rect hands = rectOf("HandsButton");
    const Rect canvas = rectOf("HudCanvas");
    ASSERT_GT(shop.width, 0);
    ASSERT_GT(canvas.height, 0);

    // Points to UI pixels, as the sandbox banners are laid out.
    const Vector2 ui = world.runtime().Get<UiSystem>().ScreenSize();
    const float density = std::max(0.5f, Screen::dpi() / 160.0f);
    const float band = kTallestBannerPoints * density * ui.y / static_cast<float>(Screen::height());
    // UI rectangles grow upwards from the screen's bottom: the banner row is the top `band` pixels.
    const float top = canvas.y + canvas.height;
    EXPECT_LE(shop.yMax(), top - band) << "the shop button reaches into the banner row";
    EXPECT_GE(shop.y, canvas.y);

    const bool overlap = shop.x < hands.xMax() && hands.x < shop.xMax() && shop.y < hands.yMax() && hands.y < shop.yMax();
    EXPECT_FALSE(overlap) << "the shop button covers the hands button";
}

}  // namespace
}  // namespace engine::testing
