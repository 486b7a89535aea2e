// Every menu screen laid out on a phone (16:9 and a tall 19.5:9) and a tablet (4:3) with a banner
// loaded at the top and one at the bottom: no title and no button lies under either.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/Types.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/MaxAds.h"
#include "engine/sdk/SandboxNetworks.h"
#include "engine/services/Application.h"
#include "engine/services/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "frontend/Resources_Loader.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// Width and height are in pixels. They go to both the platform device and the input system, so the
// two agree on the screen size.
struct Device {
    const char* name;
    int width, height;
    float dpi;
};
// A 16:9 phone, a tall 19.5:9 phone and a 4:3 tablet, in landscape.
const Device kDevices[] = {{"16:9 phone", 1920, 1080, 320}, {"19.5:9 phone", 2340, 1080, 440}, {"4:3 tablet", 2048, 1536, 264}};

// Exactly one of scene and prefab is set. The test loads the scene when that pointer is not null
// and otherwise puts the prefab into an otherwise empty scene; the trace label is chosen the same
// way, so an entry with both null would build a string from a null pointer.
struct Screen_ {
    const char* scene;       // loaded as the single scene
    const char* prefab;      // or this prefab in an empty scene
    std::vector<const char*> open;  // panels shown as the player opens them
    // Controls that must not overlap each other: every shown object whose name starts with the
    // first against every one whose name starts with the second.
    std::vector<std::pair<const char*, const char*>> apart = {};
};
const Screen_ kScreens[] = {
    {"MainMenu", nullptr, {}},
    {"MainMenu", nullptr, {"SettingsPanel"}},
    {"House", nullptr, {}},
    {nullptr, "Shop", {"ShopCanvas", "ShopPanel"},
     {{"ShopTitle", "ToolNameText"}, {"ToolNameText", "ToolPreview"}, {"ShopTitle", "ToolPreview"}, {"ToolPreview", "SkinTile"},
      {"SkinTile", "SelectButton"}, {"SkinTile", "BuyButton"}, {"SkinTile", "SkinPrice"}, {"ToolButton", "ShopBackButton"},
      {"ToolButton", "ShopCloseButton"}}},
    {nullptr, "HandSelection", {"HandSelectionPanel"}},
    {"Level0", nullptr, {"NewObjectiveText", "NotiPanel", "PromptText"}, {{"NewObjectiveText", "PromptText"}}},
    {"Level0", nullptr, {"CompletedPanel"}},
    {"Level0", nullptr, {"FailedPanel"}},
    {"Level0", nullptr, {"PausedPanel"}},
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: a button
// spanning y 880 to 980 and a banner starting at y 980 fail the test 980 < 980 and count as apart.
bool Overlaps(const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); }

// Walks from the object itself up to the root and matches the name prefix at position 0. This
// keeps the sandbox's own views out of the check; a text drawn inside a banner would otherwise be
// reported as lying under it.
bool UnderSandbox(GameObject& go) {
    for (Transform* t = &go.GetTransform(); t; t = t->Parent())
        if (t->GetGameObject().Name().rfind("Sandbox", 0) == 0) return true;
    return false;
}

// Each of the 27 pairs of device and screen runs in a fresh World, so panels opened and banners
// shown for one do not reach the next. A failed ASSERT leaves the whole test and skips the
// remaining pairs, while a failed EXPECT goes on.
TEST(ScreenBannerRows, NoTitleOrButtonLiesUnderABanner) {
    for (const Device& device : kDevices) {
        for (const Screen_& screen : kScreens) {
            // Names the failing pair by the last opened panel only, for example "16:9 phone,
            // Level0 with PromptText".
            SCOPED_TRACE(std::string(device.name) + ", " + (screen.scene ? screen.scene : screen.prefab) +
                         (screen.open.empty() ? "" : std::string(" with ") + screen.open.back()));
            World world;
            RegisterAllTypes();
            InstallPlatform(world.runtime(), {world.DataDir(), true});
            auto& platform = world.runtime().Get<PlatformService>();
            // Size and dpi are set before the screen is loaded, so that its layout starts from
            // this device's values.
            platform.device.SetScreenSize(device.width, device.height);
            platform.device.SetDpi(device.dpi);
            world.runtime().Get<InputSystem>().SetScreenSize({static_cast<float>(device.width), static_cast<float>(device.height)});
            Resources_Loader::Execute();
            if (screen.scene)
                world.runtime().Scenes().LoadSceneNow(screen.scene);
            else
                world.LoadJson(std::string(R"({"objects": [{"id": "p", "name": "Screen", "prefab": ")") + screen.prefab + R"("}]})");
            world.Step(3);
            for (const char* name : screen.open) {
                GameObject* panel = nullptr;
                // Returning false ends the search, so the first object visited with this name is
                // taken when several share it.
                detail::ForEachLoadedObject([&](GameObject& go) {
                    if (go.Name() == name) panel = &go;
                    return panel == nullptr;
                });
                ASSERT_NE(panel, nullptr) << name;
                // This sets the object's own flag only. Under a parent that stays inactive its
                // controls would remain hidden and be skipped below, so such a parent has to be
                // listed as well.
                panel->SetActive(true);
            }
            // The tallest banner the device gets, at the top and at the bottom.
            sdk::MaxAds::SetSdkKey("k");
            sdk::MaxAds::InitialiseSdk();
            world.Advance(0.6);
            sdk::MaxAds::CreateBanner("top", sdk::BannerPosition::TopCenter);
            sdk::MaxAds::CreateBanner("bottom", sdk::BannerPosition::BottomCenter);
            sdk::MaxAds::ShowBanner("top");
            sdk::MaxAds::ShowBanner("bottom");
            world.Advance(0.6);
            world.Step(2);

            // Banners in the SDK's points from the top-left; controls in pixels from the bottom-left.
            const float density = sdk::MaxAds::GetScreenDensity();
            // The y axis is flipped using the banner's lower edge. At density 2 on a 1080 pixel
            // high screen, a 50 point banner at y 0 gets 1080 - (0 + 50) * 2 = 980 and covers 980
            // to 1080; one at y 490 gets 1080 - 540 * 2 = 0 and sits on the bottom edge.
            std::vector<Rect> banners;
            for (const auto& v : sdk::SandboxViews())
                if (v.format == sdk::AdFormat::Banner)
                    banners.push_back({v.rect.x * density, static_cast<float>(device.height) - (v.rect.y + v.rect.height) * density,
                                       v.rect.width * density, v.rect.height * density});
            // With a banner missing, the overlap loop would have less to compare and could pass
            // without testing that edge.
            ASSERT_EQ(banners.size(), 2u);

            int checked = 0;
            detail::ForEachLoadedObject([&](GameObject& go) {
                if (!go.ActiveInHierarchy() || UnderSandbox(go)) return true;
                auto* rt = go.GetComponent<RectTransform>();
                auto* text = go.GetComponent<Text>();
                // Any text with content counts as a title, not just headings. Images and panels
                // that carry neither text nor a button are left out, so a background may reach
                // under a banner.
                const bool title = text && !text->GetText().empty();
                if (!rt || !(title || go.GetComponent<Button>())) return true;
                const Rect r = rt->screenRect();
                if (r.width <= 0 || r.height <= 0) return true;
                ++checked;
                for (const Rect& b : banners)
                    EXPECT_FALSE(Overlaps(r, b)) << go.Name() << " lies under a banner (" << r.x << ", " << r.y << ", " << r.width << " x "
                                                 << r.height << ")";
                return true;
            });
            // Guards against an empty pass: at least four controls must have been measured. The
            // count rises once per control, not once per banner.
            EXPECT_GT(checked, 3);

            for (const auto& [first, second] : screen.apart) {
                std::vector<std::pair<std::string, Rect>> a, b;
                // Unlike the banner check, this collects any active object with a RectTransform.
                // Neither prefix of a pair may begin with the other, because an object matching
                // both would land in both lists and be found overlapping itself.
                detail::ForEachLoadedObject([&](GameObject& go) {
                    auto* rt = go.GetComponent<RectTransform>();
                    if (!go.ActiveInHierarchy() || !rt) return true;
                    if (go.Name().rfind(first, 0) == 0) a.push_back({go.Name(), rt->screenRect()});
                    if (go.Name().rfind(second, 0) == 0) b.push_back({go.Name(), rt->screenRect()});
                    return true;
                });
                // An empty list would make the pair loop below do nothing, so a renamed or hidden
                // control fails here instead of passing unnoticed.
                EXPECT_FALSE(a.empty()) << first;
                EXPECT_FALSE(b.empty()) << second;
                for (const auto& [an, ar] : a)
                    for (const auto& [bn, br] : b)
                        EXPECT_FALSE(Overlaps(ar, br)) << an << " overlaps " << bn;
            }
        }
    }
}

}  // namespace
}  // namespace engine::testing
