/*
 * Checks content validation by writing small content folders under the system temp directory,
 * running ContentValidator::Validate on them and searching the returned problem texts for expected
 * wording. One test instead validates the real content folder and fails on whatever is reported.
 * Each test calls RegisterAllTypes before it validates. The folder names carry the process id, so
 * test processes running at the same time do not overwrite each other's files.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include <sstream>

#include "app/AdsCommands.h"
#include "app/CommandLine.h"
#include "app/ContentValidator.h"
#include "app/Types.h"

namespace {

// Matches by substring, so a test fixes only part of a message and extra problems in the list do
// not fail it. An empty list gives false.
bool Mentions(const std::vector<std::string>& problems, const std::string& words) {
    for (auto& p : problems)
        if (p.find(words) != std::string::npos) return true;
    return false;
}

TEST(ContentValidator, TheShippedContentIsClean) {
    RegisterAllTypes();
    auto problems = ContentValidator::Validate(TALLOWBY_CONTENT_DIR);
    // ADD_FAILURE does not stop the test, so one run lists every problem instead of only the
    // first.
    for (auto& p : problems) ADD_FAILURE() << p;
}

TEST(ContentValidator, ReportsBrokenFilesMissingBuildScenesAndContentInvariants) {
    RegisterAllTypes();
    auto dir = std::filesystem::temp_directory_path() / ("tallowby-validate-" + std::to_string(::getpid()));
    // Clears what an interrupted run with the same process id may have left; a folder that does
    // not exist is not an error here.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "resources");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Validate reads it. The list names Missing, which gets no file, and leaves out Bad, whose
    // fault must be reported all the same.
    std::ofstream(dir / "scenes/build.json") << R"({"scenes": ["Good", "Missing"]})";
    std::ofstream(dir / "scenes/Good.scene.json")
        << R"({"objects": [{"id": "p", "name": "Player", "components": [{"type": "Controller"}]},
                           {"id": "m", "name": "Missions", "components": [{"type": "ActivityManager", "activityData": [{"activityIndex": 0, "activity": null}]}]}]})";
    std::ofstream(dir / "scenes/Bad.scene.json") << R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})";
    // One tool and one hand make 0 the only valid index of each, so selectedMainItemIndex 3 and
    // currentHandIndex 1 are both out of range.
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

TEST(ContentValidator, FollowsAnEnvironmentLoaderToThePlayerRig) {
    RegisterAllTypes();
    struct Case {
        const char* rig;  // the Controller scene's file, or null for none
        // Text expected right after the loader's message prefix, or null when no problem may
        // mention the loader.
        const char* problem;
    } cases[] = {
        {nullptr, "adds the scene 'Controller', which has no file"},
        {R"({"objects": [{"id": "cam", "name": "Cam"}]})", "adds the scene 'Controller', which has no Controller for the player"},
        {R"({"objects": [{"id": "p", "components": [{"type": "Controller", "startingWeapons": [{"prefab": "Tool"}]}]}]})", nullptr},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.problem ? k.problem : "clean");
        // The folder is rebuilt for each case, so a Controller scene written for one case cannot
        // satisfy the next.
        auto dir = std::filesystem::temp_directory_path() / ("tallowby-validate-rig-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
        // Written for every case, but needed by the last one, whose startingWeapons names this
        // prefab.
        std::ofstream(dir / "prefabs/Tool.prefab.json") << R"({"objects": [{"id": "t", "name": "Tool", "components": [{"type": "Weapon"}]}]})";
        std::ofstream(dir / "scenes/House.scene.json")
            << R"({"objects": [{"id": "root", "name": "House"}, {"id": "l", "components": [{"type": "EnvironmentLoader", "env": "root"}]}]})";
        if (k.rig) std::ofstream(dir / "scenes/Controller.scene.json") << k.rig;
        auto problems = ContentValidator::Validate(dir);
        if (k.problem) {
            EXPECT_TRUE(Mentions(problems, std::string("House.scene.json: its EnvironmentLoader ") + k.problem));
        } else {
            // Looks only for the loader's name, because this minimal folder has no build list or
            // default record and may be reported for other reasons.
            EXPECT_FALSE(Mentions(problems, "EnvironmentLoader"));
        }
        std::filesystem::remove_all(dir);
    }
}

// A broken ad settings file used to pass validate and leave ads config saying only that there was
// no configuration link: validate checks every file of config/, and both name the file and the fault.
TEST(ContentValidator, ChecksEveryConfigFileAndAdsConfigSaysWhatIsWrong) {
    RegisterAllTypes();
    const auto dir = std::filesystem::temp_directory_path() / ("tallowby-validate-config-" + std::to_string(::getpid()));
    struct Case {
        const char* text;
        const char* problem;
    };
    // The number 1e999 follows JSON grammar but overflows a double, so it is expected under the
    // same message as the empty and cut-off texts.
    const Case cases[] = {
        {"", "AddIds.json: not valid JSON"},
        {R"({"AppName": "Tallo)", "AddIds.json: not valid JSON"},
        {R"({"AppLovinRVId": 5})", "AddIds.json: AppLovinRVId: expected a string"},
        {R"({"AdsMissCount": "2"})", "AddIds.json: AdsMissCount: expected a whole number from 0 to 1000000"},
        {R"({"JsonLink": 1e999})", "AddIds.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "config");
        std::ofstream(dir / "config" / "AddIds.json") << c.text;
        EXPECT_TRUE(Mentions(ContentValidator::Validate(dir), c.problem));
        std::ostringstream out, err;
        AdsCommands::Config(CommandLine::Parse({"ads", "config", "--content", dir.string()}), out, err);
        // The same wording must reach the command's error stream; its return value is not checked.
        EXPECT_NE(err.str().find(c.problem), std::string::npos) << err.str();
    }
    // Drops the last case's AddIds.json, so the checks below see only the two files written next.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "config");
    std::ofstream(dir / "config" / "AdConfig.json") << "{\"Android\": [";
    // A file one folder down must be reported with its subfolder in the name.
    std::filesystem::create_directories(dir / "config" / "promo");
    std::ofstream(dir / "config" / "promo" / "Catalogue.json") << "[1, 2";
    const auto problems = ContentValidator::Validate(dir);
    EXPECT_TRUE(Mentions(problems, "AdConfig.json: not valid JSON"));
    EXPECT_TRUE(Mentions(problems, "promo/Catalogue.json: not valid JSON"));
    std::filesystem::remove_all(dir);
}

}  // namespace
