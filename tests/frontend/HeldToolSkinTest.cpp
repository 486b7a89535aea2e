/*
 * Follows a tool's skin from the shop's materials to the renderers of the tools in the player's
 * hands, in a real Level0. The tests rest on the shop and the held tool sharing one Material
 * object: a skin applied through the shop then shows in the hand without the renderer being
 * touched. LoadLevel has to run before the other helpers, because they reach through the
 * Controller instance and the Shop object that it brings in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Types.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/ui/Button.h"
#include "frontend/ChangeMaps.h"
#include "frontend/CustomizationManager.h"
#include "frontend/Main_Item.h"
#include "frontend/Resources_Loader.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoadData.h"
#include "player/Controller.h"
#include "player/Weapon.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// The tools' shop order and the skin each one is saved with in these tests.
struct SavedSkin {
    const char* tool;
    int skin;
    const char* texture;
};
// A row's position is also the tool's index in toolSkins and Item_Container, so the rows cannot be
// reordered on their own.
const SavedSkin kSaved[] = {
    {"Flashlight", 2, "Flashlight_Skin2"},
    {"Crowbar", 4, "Crowbar_Skin4"},
    {"Screwdriver", 1, "Screwdriver_Skin1"},
};

// The cottage with the player rig brought in on top of it, as the game plays it.
struct HeldToolSkinTest : ::testing::Test {
    World world;
    void SetUp() override {
        RegisterAllTypes();
        InstallPlatform(world.runtime(), {world.DataDir(), true});
        Resources_Loader::Execute();
    }
    void LoadLevel() {
        world.runtime().Scenes().LoadSceneNow("Level0");
        // The player rig is a scene of its own that loads after Level0, so a few frames pass
        // before its instance is expected.
        for (int i = 0; i < 5; ++i) world.Step();
        ASSERT_NE(Controller::Instance(), nullptr) << "the level brought in no player rig";
        ASSERT_NE(CustomizationManager::instance(), nullptr) << "the level has no shop";
    }
    void Press(const std::string& name) {
        GameObject* go = world.Find(name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<Button>()->onClick.Invoke();
    }
    ChangeMaps& Maps() { return *world.Find("Shop")->GetComponent<ChangeMaps>(); }
    Material& ToolMaterial(int tool) { return *Maps().toolSkins.at(static_cast<std::size_t>(tool)).tool_Main_Material; }
    // Every tool the player holds, by name, with the renderer that draws it.
    std::vector<std::pair<std::string, MeshRenderer*>> HeldTools() {
        std::vector<std::pair<std::string, MeshRenderer*>> out;
        // Empty weapon slots are skipped, but a weapon without a renderer stays in the list with a
        // null pointer, which callers have to check.
        for (auto& w : Controller::Instance()->m_Weapons)
            if (Weapon* weapon = w.Get())
                out.emplace_back(weapon->GetGameObject().Name(), weapon->GetGameObject().GetComponentInChildren<MeshRenderer>(true));
        return out;
    }
    // Whatever is missing comes back as a text in brackets, so a failed comparison prints the
    // reason instead of ending on a null pointer.
    std::string HeldTexture(const std::string& tool) {
        for (auto& [name, renderer] : HeldTools())
            if (name == tool) {
                if (!renderer || !renderer->material) return "(no material)";
                auto texture = renderer->material->GetTexture("_MainTex");
                return texture ? texture->name() : "(no _MainTex)";
            }
        return "(not held)";
    }
};

TEST_F(HeldToolSkinTest, HeldToolsWearTheSharedMaterialsOfTheShop) {
    LoadLevel();
    const auto held = HeldTools();
    ASSERT_FALSE(held.empty());
    for (auto& [name, renderer] : held) {
        SCOPED_TRACE(name);
        ASSERT_NE(renderer, nullptr);
        // Stays at -1 when no row matches, which the assertion below turns into a failure before
        // the value is used as an index.
        int index = -1;
        for (int i = 0; i < 3; ++i)
            if (name == kSaved[i].tool) index = i;
        ASSERT_GE(index, 0) << "a held tool the shop does not sell";
        ASSERT_EQ(Maps().toolSkins[static_cast<std::size_t>(index)].toolName, kSaved[index].tool);
        // Compares addresses, not contents: an identical copy of the material would not follow
        // later skin changes made in the shop.
        EXPECT_EQ(renderer->material.get(), &ToolMaterial(index));
        EXPECT_EQ(renderer->material->name, std::string("Tool_") + kSaved[index].tool);
    }
}

TEST_F(HeldToolSkinTest, SavedSkinIsOnTheHeldToolWhenTheLevelStarts) {
    LoadLevel();
    // Save a chosen skin for every tool, then put the first skin back on the materials (as a
    // preview left over from an earlier scene would), and start the level again.
    auto& data = *DataManager::Instance()->Data;
    for (int i = 0; i < 3; ++i) data.Item_Container->at(i)->selectedSkinItemIndex = kSaved[i].skin;
    ASSERT_TRUE(SaveLoadData::SaveData(data));
    for (int i = 0; i < 3; ++i) Maps().Apply(i, 0);
    // Proves that the reset reached the held tool, so the checks after the second load cannot pass
    // on a texture left from before.
    EXPECT_EQ(HeldTexture("Flashlight"), "Flashlight_Skin0");

    LoadLevel();
    ASSERT_FALSE(HeldTools().empty());
    for (auto& [name, renderer] : HeldTools()) {
        SCOPED_TRACE(name);
        for (const auto& s : kSaved) {
            if (name == s.tool) {
                EXPECT_EQ(HeldTexture(name), s.texture);
            }
        }
    }
    // The loop only looks at tools that are held; this line also requires the flashlight to be
    // among them.
    EXPECT_EQ(HeldTexture("Flashlight"), "Flashlight_Skin2");
}

TEST_F(HeldToolSkinTest, ShopPreviewShowsOnTheHeldToolUntilTheShopCloses) {
    LoadLevel();
    auto& shop = *CustomizationManager::instance();
    Press("ShopButton");
    ASSERT_TRUE(world.Find("ShopCanvas")->ActiveSelf());
    // Item 0 is the flashlight. Skin 3 is chosen but not bought, so closing the shop has to bring
    // back skin 0.
    shop.Current_Main_Item(0);
    shop.main_Items[0]->Current_Skin(3);
    EXPECT_EQ(HeldTexture("Flashlight"), "Flashlight_Skin3");
    Press("ShopCloseButton");
    EXPECT_FALSE(world.Find("ShopCanvas")->ActiveSelf());
    EXPECT_EQ(HeldTexture("Flashlight"), "Flashlight_Skin0");
}

}  // namespace
}  // namespace engine::testing
