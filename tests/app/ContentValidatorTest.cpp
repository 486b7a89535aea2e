#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/ContentValidator.h"
#include "app/Types.h"

namespace {

bool Mentions(const std::vector<std::string>& problems, const std::string& words) {
    for (auto& p : problems)
        if (p.find(words) != std::string::npos) return true;
    return false;
}

TEST(ContentValidator, TheShippedContentIsClean) {
    RegisterAllTypes();
    auto problems = ContentValidator::Validate(TALLOWBY_CONTENT_DIR);
    for (auto& p : problems) ADD_FAILURE() << p;
}

TEST(ContentValidator, ReportsBrokenFilesMissingBuildScenesAndContentInvariants) {
    RegisterAllTypes();
    auto dir = std::filesystem::temp_directory_path() / ("tallowby-validate-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "resources");
    std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["Good", "Missing"]})";
    std::ofstream(dir / "scenes/Good.scene.json")
        << R"({"objects": [{"id": "p", "name": "Player", "components": [{"type": "Controller"}]},
                           {"id": "m", "name": "Missions", "components": [{"type": "ActivityManager", "activityData": [{"activityIndex": 0, "activity": null}]}]}]})";
    std::ofstream(dir / "scenes/Bad.scene.json") << R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})";
    nlohmann::json record = nlohmann::json::parse(R"({"Cash": 0, "selectedMainItemIndex": 3, "equipped_Skin_Index": 0,
        "Item_Container": [{"item_Name": "A", "selectedSkinItemIndex": 0, "item_Detail": [{"Is_Item_Unlocked": true, "Item_Price": 0}]}],
        "hands_Data": [{"isHandUnlocked": true}], "currentHandIndex": 1, "selectedHandIndex": 0, "lastBuyHand": 0,
        "currentHandValue": 0, "All_GiftUnlocked": false})");
    std::ofstream(dir / "resources/DefaultData.json") << record.dump();
    auto problems = ContentValidator::Validate(dir);
    EXPECT_TRUE(Mentions(problems, "Bad.scene.json: object 'x'")) << problems.size();
    EXPECT_TRUE(Mentions(problems, "scene 'Missing' has no file"));
    EXPECT_TRUE(Mentions(problems, "Controller needs at least one starting tool"));
    EXPECT_TRUE(Mentions(problems, "activityData[0] has no activity"));
    EXPECT_TRUE(Mentions(problems, "selectedMainItemIndex is not a tool index"));
    EXPECT_TRUE(Mentions(problems, "currentHandIndex is not a hand index"));
    std::filesystem::remove_all(dir);
}

}  // namespace
