/*
 * Gives FromJson an unknown field with a huge name, once at the top level and once inside a list
 * element, and checks that the error stays short and still locates the field.
 */
#include "persistence/GameDataJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A save edited by hand with a huge field name: the error names the field by its first bytes.
TEST(GameDataJson, UnknownFieldIsQuotedByAShortPrefix) {
    // 1 << 20 is 1048576, the byte count the message must quote.
    const std::string huge(1 << 20, 'f');
    const nlohmann::json docs[] = {
        nlohmann::json::parse(R"({")" + huge + R"(": 1})"),
        nlohmann::json::parse(R"({"Cash": 1, "selectedMainItemIndex": 0, "equipped_Skin_Index": 0, "hands_Data": null,
            "currentHandIndex": 0, "selectedHandIndex": 0, "lastBuyHand": 0, "currentHandValue": 0, "All_GiftUnlocked": false,
            "Item_Container": [{"item_Name": null, "selectedSkinItemIndex": 0, "item_Detail": null, ")" + huge + R"(": 2}]})"),
    };
    // Each path leads to the object holding the field, followed by the start of its name.
    const char* paths[] = {"GameData.ffff", "Item_Container[0].ffff"};
    for (std::size_t i = 0; i < 2; ++i) {
        try {
            GameDataJson::FromJson(docs[i]);
            // Without this, a reader that accepted the field would skip the checks in the handler
            // and pass.
            ADD_FAILURE() << "accepted";
        } catch (const GameDataJsonError& e) {
            const std::string what = e.what();
            EXPECT_LT(what.size(), 200u) << what.substr(0, 300);
            EXPECT_EQ(what.rfind(paths[i], 0), 0u) << what.substr(0, 300);
            EXPECT_NE(what.find("... (1048576 bytes): unknown field"), std::string::npos) << what.substr(0, 300);
        }
    }
}

}  // namespace
