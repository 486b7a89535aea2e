/*
 * Exercises the shop prefab together with the saved game data and the HUD. Tests set cash and
 * ownership through the DataManager's live data, act through CustomizationManager or its buttons,
 * and compare three views: the live data, the file read back through SaveLoadData, and what the
 * screen shows. Init_Task is called to fill the shop after cash has been set. Loading the scene
 * again stands for leaving the level, which matters for the shop's static delegate and for
 * previewed textures.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/AdsTypes.h"
#include "app/Types.h"
#include "engine/render/Material.h"
#include "engine/services/Platform.h"
#include <fstream>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "frontend/ChangeMaps.h"
#include "frontend/Current_Item.h"
#include "frontend/CustomizationManager.h"
#include "frontend/Main_Item.h"
#include "gameplay/UIManager.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoadData.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

using nlohmann::json;

// A gameplay scene with the shop prefab, a HUD root with its UIManager and the saved data.
json ShopScene() {
    // main_Canvas points at HudRoot, the object that is hidden while the shop is open and shown
    // again when it closes.
    return {{"objects",
             {{{"id", "data"}, {"name", "Data"}, {"components", {{{"type", "DataManager"}, {"m_DefaultData", "DefaultData"}}}}},
              {{"id", "hud"}, {"name", "HudRoot"}},
              {{"id", "ui"}, {"name", "UI"}, {"components", {{{"type", "UIManager"}, {"main_Canvas", "hud"}}}}},
              {{"id", "shop"}, {"name", "Shop"}, {"prefab", "Shop"}}}}};
}

// Gives short access to the shop, the live data and the saved file. Data() and Skin() return
// references into the live data, so a test can change cash or ownership through them without
// saving; File() then tells whether a change has been written.
struct ShopTest : ::testing::Test {
    World world;
    void SetUp() override {
        RegisterAllTypes();
        RegisterAdsTypes();
        InstallPlatform(world.runtime(), {world.DataDir(), true});
        Load();
    }
    // Also called in the middle of tests to replace the scene. References taken from the earlier
    // scene's objects should not be used afterwards; the accessors below look theirs up on each
    // call.
    void Load() {
        world.LoadJson(ShopScene(), "Level0");
        world.Step();
    }
    CustomizationManager& Shop() { return *CustomizationManager::instance(); }
    GameData& Data() { return *DataManager::Instance()->Data; }
    Item_Detail& Skin(int tool, int skin) { return *CustomizationManager::Skin(tool, skin); }
    // Loads a separate copy on each call, so it shows the state of the last successful save and
    // not later changes in memory.
    std::shared_ptr<GameData> File() { return SaveLoadData::LoadData(); }
    bool Shown(const char* name) { return world.Find(name)->ActiveSelf(); }
    std::string SelectCaption() { return Shop().selectText->text; }
    // Tiles() also holds hidden spare tiles from a tool with more skins, so only active ones are
    // counted.
    int ActiveTiles() {
        int n = 0;
        for (auto* t : Shop().Tiles()) n += t->GetGameObject().ActiveSelf();
        return n;
    }
    // Counts entries whose whole message equals the given text, not those that merely contain it.
    int LogCount(const std::string& message) {
        int n = 0;
        for (auto& e : world.runtime().GetLog().Entries()) n += e.message == message;
        return n;
    }
    // The texture the tool's material carries at this moment. Comparing it with SkinTexture
    // compares shared pointers, so it asks for the very same texture object, not for equal pixels.
    std::shared_ptr<Texture2D> ToolTexture(int tool) {
        return world.Find("Shop")->GetComponent<ChangeMaps>()->toolSkins[static_cast<std::size_t>(tool)].tool_Main_Material->GetTexture("_MainTex");
    }
    std::shared_ptr<Texture2D> SkinTexture(int tool, int skin) {
        return world.Find("Shop")->GetComponent<ChangeMaps>()->toolSkins[static_cast<std::size_t>(tool)].textureVarients[static_cast<std::size_t>(skin)].textures[0];
    }
};

TEST_F(ShopTest, OpeningListsTheToolsAndShowsTheFirstToolsOwnChosenSkin) {
    // Set before Init_Task, which copies the cash into both the shop text and the warning text.
    Data().Cash = 1234;
    Shop().Init_Task();
    EXPECT_EQ(Shop().cashText->text, "1234");
    EXPECT_EQ(Shop().warningCashText->text, "1234");
    EXPECT_EQ(Shop().main_Items[0]->nameText->text, "Flashlight");
    EXPECT_EQ(Shop().main_Items[1]->nameText->text, "Crowbar");
    EXPECT_EQ(Shop().main_Items[2]->nameText->text, "Screwdriver");
    EXPECT_EQ(Shop().main_Item_Name_Text->text, "Flashlight");
    EXPECT_EQ(ActiveTiles(), 4);
    EXPECT_EQ(Shop().current_Skin_Index, 0);
    EXPECT_EQ(SelectCaption(), "Selected");
    EXPECT_TRUE(Shown("SelectButton"));
    EXPECT_FALSE(Shown("BuyButton"));
    EXPECT_FALSE(Shown("LockImage"));

    // A tool button shows that tool, with its own chosen skin highlighted.
    Data().Item_Container->at(1)->selectedSkinItemIndex = 2;
    // Choosing a locked skin is refused by the shop, so the skin written as chosen by hand is
    // marked as owned too.
    Skin(1, 2).Is_Item_Unlocked = true;
    world.Find("ToolButton1")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(Shop().current_Main_Item_Index, 1);
    EXPECT_EQ(Shop().current_Skin_Index, 2);
    EXPECT_EQ(SelectCaption(), "Selected");
    EXPECT_EQ(ToolTexture(1), SkinTexture(1, 2));
    EXPECT_EQ(Shop().Tiles()[2]->price_Text->text, "800");
}

TEST_F(ShopTest, TilesAreMadeOncePerSlotAndReusedAcrossTools) {
    // The counter is static and may already include tiles made by other tests, so only the
    // difference from this value is checked.
    const int before = CustomizationManager::TilesCreated();
    Shop().Current_Main_Item(2);  // 3 skins
    EXPECT_EQ(ActiveTiles(), 3);
    EXPECT_EQ(CustomizationManager::TilesCreated() - before, 3);
    Shop().Current_Main_Item(1);  // 5 skins
    EXPECT_EQ(ActiveTiles(), 5);
    // Three tiles exist from the previous tool, so going to five skins makes two more. Going back
    // to three makes none and hides two, which leaves Tiles() at five.
    EXPECT_EQ(CustomizationManager::TilesCreated() - before, 5);
    Shop().Current_Main_Item(2);
    EXPECT_EQ(ActiveTiles(), 3);
    EXPECT_EQ(Shop().Tiles().size(), 5u);
    EXPECT_EQ(CustomizationManager::TilesCreated() - before, 5);
    // The shown tiles carry the tool's prices and pictures, in skin order.
    auto tiles = Shop().Tiles();
    EXPECT_EQ(tiles[1]->price_Text->text, "250");
    EXPECT_EQ(tiles[2]->price_Text->text, "500");
    EXPECT_EQ(tiles[2]->skin_Img->sprite->texture, SkinTexture(2, 2));
    // A tile's button highlights its skin only.
    tiles[1]->skinBtn->onClick.Invoke();
    EXPECT_EQ(Shop().current_Skin_Index, 1);
    EXPECT_TRUE(tiles[1]->outline->ActiveSelf());
    EXPECT_FALSE(tiles[0]->outline->ActiveSelf());
}

// A price of 300 is met by exactly 300, leaving 0; 299 is refused and stays 299; 1000 leaves 700.
TEST_F(ShopTest, BuyingWithCashEqualToThePriceOrLessOrMore) {
    struct Case {
        int cash;
        bool bought;
        int after;
    };
    for (Case c : {Case{300, true, 0}, Case{299, false, 299}, Case{1000, true, 700}}) {
        SCOPED_TRACE(c.cash);
        Load();
        Data().Cash = c.cash;
        // An earlier round may have bought this skin. It is locked again and saved, so that memory
        // and file both start each round with the skin unowned.
        Skin(0, 1).Is_Item_Unlocked = false;
        SaveLoadData::SaveData(Data());
        Shop().Init_Task();
        Shop().main_Items[0]->Current_Skin(1);  // 300, locked
        EXPECT_TRUE(Shown("BuyButton"));
        EXPECT_FALSE(Shown("SelectButton"));
        EXPECT_TRUE(Shown("LockImage"));
        EXPECT_EQ(Shop().currentItemCashText->text, "300");
        EXPECT_EQ(SelectCaption(), "Select");
        Shop().BuyItem();
        EXPECT_EQ(Data().Cash, c.after);
        EXPECT_EQ(Skin(0, 1).Is_Item_Unlocked, c.bought);
        // The warning appears exactly when the purchase is refused.
        EXPECT_EQ(Shown("WarningPanel"), !c.bought);
        EXPECT_EQ(File()->Cash, c.after);
        EXPECT_EQ(File()->Item_Container->at(0)->item_Detail->at(1)->Is_Item_Unlocked, c.bought);
        if (c.bought) {
            EXPECT_FALSE(Shown("BuyButton"));
            EXPECT_TRUE(Shown("SelectButton"));
            // Buying does not choose the skin: the caption stays "Select" until SelectItem is
            // called.
            EXPECT_EQ(SelectCaption(), "Select");
            EXPECT_EQ(Shop().cashText->text, std::to_string(c.after));
        }
    }
}

TEST_F(ShopTest, SelectingStoresTheSkinAndCaptionReadsSelected) {
    Data().Cash = 5000;
    Shop().Init_Task();
    Shop().Current_Main_Item(1);
    Shop().main_Items[1]->Current_Skin(3);
    Shop().BuyItem();
    Shop().SelectItem();
    EXPECT_EQ(SelectCaption(), "Selected");
    auto file = File();
    // The choice is stored twice: as the equipped tool and skin (1 and 3), and as tool 1's own
    // chosen skin, which the shop highlights when that tool is opened.
    EXPECT_EQ(file->selectedMainItemIndex, 1);
    EXPECT_EQ(file->equipped_Skin_Index, 3);
    EXPECT_EQ(file->Item_Container->at(1)->selectedSkinItemIndex, 3);
    EXPECT_EQ(file->Cash, 5000 - 1200);
    // Another owned skin reads "Select", the chosen one "Selected".
    Shop().main_Items[1]->Current_Skin(0);
    EXPECT_EQ(SelectCaption(), "Select");
    Shop().main_Items[1]->Current_Skin(3);
    EXPECT_EQ(SelectCaption(), "Selected");
    // A locked skin cannot be chosen.
    Shop().main_Items[1]->Current_Skin(4);
    Shop().SelectItem();
    // The refused choice of skin 4 leaves the stored index at 3.
    EXPECT_EQ(File()->Item_Container->at(1)->selectedSkinItemIndex, 3);
}

TEST_F(ShopTest, VideoRewardIsInTheFileAtOnceEvenWithoutAnyVideo) {
    Shop().Init_Task();
    const int cash = Data().Cash;
    // No ad facade in this scene: no video can be shown.
    Shop().UnlockToWatchVideo();
    // The 500 is granted even though no video ran, and it must reach the file without any further
    // save by the test. The missing ad shows only as one "No Ads" log entry.
    EXPECT_EQ(Data().Cash, cash + 500);
    EXPECT_EQ(File()->Cash, cash + 500);
    EXPECT_EQ(Shop().cashText->text, std::to_string(cash + 500));
    EXPECT_EQ(Shop().warningCashText->text, std::to_string(cash + 500));
    EXPECT_EQ(LogCount("No Ads"), 1);
}

TEST_F(ShopTest, FailedSaveDuringPurchaseKeepsCashAndSkinsTogether) {
    Data().Cash = 400;
    // Puts a known state on disk, 400 in cash with the skin still locked, to compare with after
    // the failed save.
    SaveLoadData::SaveData(Data());
    Shop().Init_Task();
    Shop().main_Items[0]->Current_Skin(1);
    // The data folder becomes unwritable: a plain file stands where it was.
    const auto dir = world.DataDir();
    // The folder is set aside under the same parent, so a plain rename is enough to move it away
    // and back.
    const auto kept = dir.parent_path() / (dir.filename().string() + ".kept");
    std::filesystem::rename(dir, kept);
    { std::ofstream(dir) << "not a folder"; }
    Shop().BuyItem();
    // In memory the purchase is whole: paid and owned.
    EXPECT_EQ(Data().Cash, 100);
    EXPECT_TRUE(Skin(0, 1).Is_Item_Unlocked);
    // The plain file has to go first, since the folder returns to the same path.
    std::filesystem::remove(dir);
    std::filesystem::rename(kept, dir);
    // On disk nothing of it: neither paid nor owned.
    auto file = File();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Cash, 400);
    EXPECT_FALSE(file->Item_Container->at(0)->item_Detail->at(1)->Is_Item_Unlocked);
    // The next save writes both.
    Shop().SelectItem();
    // SelectItem saves the whole data, so the 400 - 300 = 100 and the ownership that missed the
    // file earlier arrive together.
    EXPECT_EQ(File()->Cash, 100);
    EXPECT_TRUE(File()->Item_Container->at(0)->item_Detail->at(1)->Is_Item_Unlocked);
}

TEST_F(ShopTest, HudTogglesTheShopAndAPreviewDoesNotOutliveIt) {
    auto& ui = *UIManager::Instance();
    ui.ShowCustomization();
    EXPECT_TRUE(Shown("ShopCanvas"));
    EXPECT_FALSE(Shown("HudRoot"));
    // The HUD adds one handler when it opens the shop, and closing must take it off again; a
    // leftover would make the count grow with each opening.
    EXPECT_EQ(CustomizationManager::custmizationDelegateInstance().Count(), 1u);
    Shop().Init_Task();
    Shop().main_Items[0]->Current_Skin(2);  // locked, previewed
    // Highlighting a skin puts its texture on the tool's material even while the skin is locked.
    // Closing has to bring back the chosen skin's texture, here skin 0.
    EXPECT_EQ(ToolTexture(0), SkinTexture(0, 2));
    world.Find("ShopCloseButton")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(Shown("ShopCanvas"));
    EXPECT_TRUE(Shown("HudRoot"));
    EXPECT_EQ(CustomizationManager::custmizationDelegateInstance().Count(), 0u);
    EXPECT_EQ(ToolTexture(0), SkinTexture(0, 0));

    // Leaving a level with the shop open (its back button) leaves no handler of the old HUD.
    ui.ShowCustomization();
    Shop().main_Items[0]->Current_Skin(3);
    Load();
    EXPECT_EQ(CustomizationManager::custmizationDelegateInstance().Count(), 0u);
    EXPECT_EQ(ToolTexture(0), SkinTexture(0, 0));
    // The instance is fetched again because ui refers to the UIManager of the scene that was just
    // replaced.
    UIManager::Instance()->ShowCustomization();
    // Calling this directly closes the shop and brings the HUD back, just as the close button
    // does.
    Shop().Remove_All_Delegates();
    EXPECT_FALSE(Shown("ShopCanvas"));
    EXPECT_TRUE(Shown("HudRoot"));
}

}  // namespace
}  // namespace engine::testing
