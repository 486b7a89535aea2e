/*
 * Drives the hand-selection screen through a simulated level and checks that progress towards the
 * next locked hand is shown, saved and carried on correctly. The fixture builds a small scene
 * around the real prefab and saved data, and its helpers look up the live singletons on every
 * call. Tests change the in-memory data, save it, act through SwitchHand, UIManager or a button
 * click, then compare the reloaded save and the visible objects with what is expected. Time moves
 * only when a test steps or advances the world, so delayed effects need an explicit advance before
 * they are checked.
 */
#include <gtest/gtest.h>

#include "ads/AdsTypes.h"
#include "app/Types.h"
#include "engine/render/Material.h"
#include "engine/scene/Resources.h"
#include "engine/services/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/UIManager.h"
#include "persistence/DataManager.h"
#include "persistence/SaveLoadData.h"
#include "player/Hands_.h"
#include "player/SwitchHand.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

using nlohmann::json;

// A level with its HUD's completed panel, the saved data and the hand-selection prefab.
json HandScene() {
    // The completed panel starts inactive, so finding it active later proves that the code under
    // test opened it. UIManager refers to it by the id "completed", not by its object name.
    return {{"objects",
             {{{"id", "data"}, {"name", "Data"}, {"components", {{{"type", "DataManager"}, {"m_DefaultData", "DefaultData"}}}}},
              {{"id", "canvas"}, {"name", "Hud"}, {"components", {{{"type", "Canvas"}}}}},
              {{"id", "completed"}, {"name", "CompletedPanel"}, {"parent", "canvas"}, {"active", false}},
              {{"id", "ui"}, {"name", "UI"}, {"components", {{{"type", "UIManager"}, {"completedPanel", "completed"}}}}},
              {{"id", "hands"}, {"name", "HandSelection"}, {"prefab", "HandSelection"}}}}};
}

struct HandProgressTest : ::testing::Test {
    World world;
    // Types are registered before loading because the scene JSON names its components by type
    // string.
    void SetUp() override {
        RegisterAllTypes();
        RegisterAdsTypes();
        InstallPlatform(world.runtime(), {world.DataDir(), true});
        Load();
    }
    // Calling this again within a test stands for entering another level: the scene is rebuilt
    // while the progress already saved stays.
    void Load() {
        world.LoadJson(HandScene(), "Level0");
        world.Step();
    }
    SwitchHand& Hands() { return *SwitchHand::instance(); }
    GameData& Data() { return *DataManager::Instance()->Data; }
    // Reads the save afresh, so an assertion on it proves that a change was written, not merely
    // made in memory through Data().
    std::shared_ptr<GameData> File() { return SaveLoadData::LoadData(); }
    bool Unlocked(const GameData& d, int i) { return d.hands_Data->at(static_cast<std::size_t>(i))->isHandUnlocked; }
    // Reports the object's own active flag; an inactive parent does not make it false. The name
    // must exist in the scene, since the lookup result is dereferenced unchecked.
    bool Shown(const std::string& name) { return world.Find(name)->ActiveSelf(); }
    Hands_& Hand(int i) { return *Hands().handData[static_cast<std::size_t>(i)]; }
    void SaveNow() { DataManager::Instance()->SaveAndLoad(); }
};

TEST(HandPercent, OneDecimalPercentages) {
    struct Case {
        float value;
        const char* text;
    };
    // The 0.1f + 0.1f + 0.1f case adds up steps as repeated progress would, so float rounding must
    // not leak into the single decimal shown.
    for (Case c : {Case{0.0f, "0.0%"}, Case{0.1f, "10.0%"}, Case{0.1f + 0.1f + 0.1f, "30.0%"}, Case{0.95f, "95.0%"}, Case{1.0f, "100.0%"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SwitchHand::P1(c.value), c.text);
    }
}

TEST_F(HandProgressTest, FirstStepShowsOneTenthAndIsSaved) {
    ASSERT_EQ(Data().currentHandIndex, 1);
    Hands().Show_Hand_Progress();
    EXPECT_TRUE(Shown("HandSelectionPanel"));
    EXPECT_FLOAT_EQ(Data().currentHandValue, 0.1f);
    EXPECT_FLOAT_EQ(File()->currentHandValue, 0.1f);
    // The value is saved at once, but the texts and the fill are compared only after 1.2 s have
    // passed.
    world.Advance(1.2);
    EXPECT_EQ(Hands().progressTextFade->text, "10.0%");
    EXPECT_EQ(Hands().progressTextHighlighted->text, "10.0%");
    EXPECT_NEAR(Hand(1).handFillers->fillAmount, 0.1f, 1e-5);
    // The progress texts sit under the hand being earned.
    EXPECT_EQ(Hands().progressTextFade->GetTransform().Parent(), &Hand(1).handParent->GetTransform());
    EXPECT_EQ(Hands().progressTextHighlighted->GetTransform().Parent(), &Hand(1).handFillers->GetTransform());
    // Closing in progress mode goes back to the completed panel.
    world.Find("HandCloseButton")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(Shown("HandSelectionPanel"));
    EXPECT_TRUE(Shown("CompletedPanel"));
}

// Moved under the hand being earned, both copies of the percentage stay where the panel puts them
// (one place, below the tiles), clear of that hand's lock, however the panel is opened.
TEST_F(HandProgressTest, ProgressTextsKeepTheirPlaceOnTheScreenClearOfTheLock) {
    // Strict comparisons mean that rectangles sharing just an edge do not overlap: spans 0 to 10
    // and 10 to 20 fail 10 < 10.
    const auto overlaps = [](const Rect& a, const Rect& b) { return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax(); };
    Rect first{};
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening == 0 ? "browsing" : "after a level");
        if (opening == 0)
            Hands().HandSelection();
        else
            Hands().Show_Hand_Progress();
        world.Step(2);
        const Rect fade = RectTransform::Find(Hands().progressTextFade->GetGameObject())->screenRect();
        const Rect high = RectTransform::Find(Hands().progressTextHighlighted->GetGameObject())->screenRect();
        const Rect lock = RectTransform::Find(*Hand(1).lockImg.Get())->screenRect();
        const Rect tile = RectTransform::Find(Hand(1).GetGameObject())->screenRect();
        // Two empty rectangles could match each other without saying anything about the visible
        // texts.
        ASSERT_GT(fade.width, 0);
        EXPECT_EQ(fade, high);
        EXPECT_FALSE(overlaps(fade, lock)) << fade.x << ", " << fade.y;
        // Screen y grows upwards, so the text's top edge must lie under the tile's bottom edge.
        EXPECT_LT(fade.yMax(), tile.y) << "below the tiles";
        // The browsing position becomes the reference; the comparison below only has force on the
        // second pass.
        if (opening == 0) first = fade;
        EXPECT_EQ(fade, first);
        world.Find("HandCrossButton")->GetComponent<Button>()->onClick.Invoke();
        world.Step();
    }
}

TEST_F(HandProgressTest, TenStepsUnlockAHandAndMoveToTheNextLockedOne) {
    // Hand 2 was unlocked some other way: the filling moves from hand 1 straight to hand 3.
    Data().hands_Data->at(2)->isHandUnlocked = true;
    SaveNow();
    // Nine steps stop just short of the threshold, so hand 1 must still be locked and current; the
    // tenth unlocks it, resets the value to 0 and moves the index past hand 2 to 3.
    for (int step = 1; step <= 9; ++step) Hands().WatchVideoToUnlockHand();
    EXPECT_FALSE(Unlocked(*File(), 1));
    EXPECT_EQ(File()->currentHandIndex, 1);
    Hands().WatchVideoToUnlockHand();
    auto file = File();
    EXPECT_TRUE(Unlocked(*file, 1));
    EXPECT_FLOAT_EQ(file->currentHandValue, 0.0f);
    EXPECT_EQ(file->currentHandIndex, 3);
    EXPECT_FALSE(file->All_GiftUnlocked);
    EXPECT_TRUE(Shown("HandSelectButton"));
    EXPECT_FALSE(Shown("HandVideoButton"));
    EXPECT_TRUE(Hand(1).handBtn->interactable);
    EXPECT_FALSE(Hand(1).lockImg->ActiveSelf());
}

TEST_F(HandProgressTest, AStepOnAnUnlockedHandMovesOnInsteadOfStalling) {
    // The step is not lost on hand 0: the index advances to 1 and that hand receives the 0.1.
    Data().currentHandIndex = 0;  // unlocked from the start
    SaveNow();
    Hands().Show_Hand_Progress();
    EXPECT_EQ(File()->currentHandIndex, 1);
    EXPECT_FLOAT_EQ(File()->currentHandValue, 0.1f);
}

TEST_F(HandProgressTest, LastHandSetsAllUnlockedAndThePanelIsSkippedAfterLevels) {
    // Hands 0 to 4 are unlocked, leaving hand 5 as the last one, so its tenth step leaves nothing
    // to move on to.
    for (int i = 0; i < 5; ++i) Data().hands_Data->at(static_cast<std::size_t>(i))->isHandUnlocked = true;
    Data().currentHandIndex = 5;
    SaveNow();
    for (int step = 0; step < 10; ++step) Hands().WatchVideoToUnlockHand();
    EXPECT_TRUE(File()->All_GiftUnlocked);
    EXPECT_TRUE(Unlocked(*File(), 5));
    // Closed first, so that a visible selection panel afterwards could only come from the next
    // call.
    Hands().Close();
    Hands().Show_Hand_Progress();
    EXPECT_FALSE(Shown("HandSelectionPanel"));
    EXPECT_TRUE(Shown("CompletedPanel"));
    // Browsing still works; a step there only says the hand can be selected.
    Hands().HandSelection();
    Hands().WatchVideoToUnlockHand();
    EXPECT_EQ(Hands().propmtText->text, "You can Select the Hand");
    EXPECT_FALSE(Shown("HandVideoButton"));
}

TEST_F(HandProgressTest, HighlightAndSelectRetextureTheHandsAndTheLookStaysNextLevel) {
    Data().hands_Data->at(3)->isHandUnlocked = true;
    SaveNow();
    Hands().HandSelection();
    // Hand 0 is the one in use at the start, hence "Selected"; hand 3 is unlocked but not chosen,
    // so it offers "Select" until the button is pressed.
    Hands().SelectHand(0);
    EXPECT_EQ(Hands().selectText->text, "Selected");
    Hands().SelectHand(3);
    EXPECT_EQ(Hands().selectText->text, "Select");
    EXPECT_TRUE(Shown("HandSelectButton"));
    EXPECT_FALSE(Shown("HandVideoButton"));
    Hands().SelectHand(4);  // locked: only the video button
    EXPECT_FALSE(Shown("HandSelectButton"));
    EXPECT_TRUE(Shown("HandVideoButton"));
    EXPECT_EQ(Hands().selectText->text, "Select");

    Hands().SelectHand(3);
    world.Find("HandSelectButton")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(Hands().selectText->text, "Selected");
    EXPECT_EQ(File()->lastBuyHand, 3);
    auto material = Resources::Load<Material>("Materials/Hands");
    EXPECT_EQ(material->GetTexture("_BaseMap"), Hand(3).handMainTexture);

    // Another level starts with the chosen hand on, even after the material was changed.
    material->SetTexture("_BaseMap", Hand(0).handMainTexture);
    Load();
    EXPECT_EQ(Resources::Load<Material>("Materials/Hands")->GetTexture("_BaseMap"), Hand(3).handMainTexture);
}

TEST_F(HandProgressTest, CompletingALevelFillsAStepAndSkippingDoesNot) {
    UIManager::Instance()->CompleteWithWait(0.5f);
    // One second outlasts the 0.5 s wait passed above, so the panel has had time to open.
    world.Advance(1.0);
    EXPECT_TRUE(Shown("HandSelectionPanel"));
    EXPECT_FLOAT_EQ(File()->currentHandValue, 0.1f);

    Load();
    UIManager::Instance()->SkipLevel();
    world.Advance(1.0);
    EXPECT_FALSE(Shown("HandSelectionPanel"));
    // Still the 0.1 earned by the completed level; a step counted for the skip would have made it
    // 0.2.
    EXPECT_FLOAT_EQ(File()->currentHandValue, 0.1f);
}

}  // namespace
}  // namespace engine::testing
