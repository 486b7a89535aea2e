/*
 * Checks deep copying from both sides: a copy must equal its original in text and encoded bytes
 * while using new objects, and edits to a copy must not reach the original. The second test uses
 * the shared scenario, where one edit has to show through several holders.
 */
#include "persistence/GameData.h"

#include <gtest/gtest.h>

#include <string>

#include "persistence/codec/GameDataCodec.h"
#include "tests/persistence/GameDataScenarios.h"
#include "tests/persistence/GameDataText.h"

TEST(GameData, DeepCopyHasTheSameContentAndSharingInFreshObjects)
{
    for (const std::string& name : GameDataScenarios::Names()) {
        SCOPED_TRACE(name);
        const auto original = GameDataScenarios::Build(name);
        const auto copy = DeepCopy(*original);
        EXPECT_EQ(GameDataText::Of(*copy), GameDataText::Of(*original));
        EXPECT_EQ(EncodeGameData(*copy), EncodeGameData(*original));
        // Some scenarios leave this null, and two null pointers would compare equal and fail the
        // check.
        if (original->Item_Container) {
            EXPECT_NE(copy->Item_Container, original->Item_Container);
            EXPECT_NE(copy->Item_Container->Items(), original->Item_Container->Items());
        }
        if (original->hands_Data) {
            EXPECT_NE(copy->hands_Data, original->hands_Data);
        }
    }
}

TEST(GameData, ChangingADeepCopyLeavesTheOriginalAlone)
{
    const auto original = GameDataScenarios::Build("shared");
    const std::string before = GameDataText::Of(*original);
    const auto copy = DeepCopy(*original);
    copy->Cash += 500;
    // Edits through the second tool and slot 0; the last check reads the same skin through the
    // third tool and slot 1.
    copy->Item_Container->at(1)->item_Detail->at(0)->Is_Item_Unlocked = false;
    *copy->Item_Container->at(0)->item_Name = "Renamed";
    copy->hands_Data->at(2)->isHandUnlocked = true;
    copy->Item_Container->at(0)->item_Detail->Add(std::make_shared<Item_Detail>());
    copy->Item_Container->Add(nullptr);
    EXPECT_EQ(GameDataText::Of(*original), before);
    // The shared name and skin list changed once, for every holder in the copy.
    EXPECT_EQ(*copy->Item_Container->at(2)->item_Name, "Renamed");
    EXPECT_FALSE(copy->Item_Container->at(2)->item_Detail->at(1)->Is_Item_Unlocked);
}
