#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/HeadlessHost.h"
#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/time/Time.h"
#include "frontend/Loading_Manager.h"
#include "frontend/Resources_Loader.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

std::string Dump(bool save, const std::string& data, int& code) {
    std::ostringstream out, err;
    auto cl = CommandLine::Parse({save ? "save" : "prefs", "dump", "--data-dir", data});
    code = save ? Commands::SaveDump(cl, out, err) : Commands::PrefsDump(cl, out, err);
    return out.str();
}

// The player's road as the program plays it headless: splash, main menu, level selection, level 0
// completed with its hand step, back to the menu, level 1 chosen, the shop opened from the HUD, a
// skin bought and selected, the main menu's settings set to low graphics.
TEST(PlayerRoad, TheRoadLeavesTheSaveAndPreferencesAPlayerExpects) {
    const auto dir = std::filesystem::temp_directory_path() / ("tallowby-road-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string content = TALLOWBY_CONTENT_DIR;
    const std::string data = (dir / "data").string();
    auto cl = CommandLine::Parse({"--headless", "--script", content + "/scripts/road.json", "--data-dir", data, "--trace",
                                  (dir / "t.jsonl").string(), "--content", content});
    ASSERT_EQ(HeadlessHost::Run(cl), 0);

    std::vector<std::string> loads, events;
    std::vector<double> loadTimes;
    int warnings = 0;
    std::string lastChange;
    std::ifstream trace(dir / "t.jsonl");
    for (std::string line; std::getline(trace, line);) {
        auto r = nlohmann::json::parse(line);
        const std::string kind = r.value("kind", "");
        if (kind == "scene_load") {
            loads.push_back(r["scene"]);
            // Every change after the splash's own load of the menu comes through the loading
            // panel, which puts the time scale back at 1; the rig follows its house.
            const std::string scene = r["scene"];
            if (loads.size() > 2 && scene != "Controller") {
                EXPECT_EQ(lastChange, scene) << "loaded without the loading panel";
                lastChange.clear();
            }
        }
        if (kind == "scene_change") {
            EXPECT_TRUE(r.value("panel", false)) << r["scene"];
            EXPECT_EQ(r.value("timeScale", -1.0), 1.0) << r["scene"];
            lastChange = r["scene"];
        }
        if (kind == "analytics" && r["event"].get<std::string>().rfind("ad_", 0) != 0) events.push_back(r["event"]);
        if (kind == "log" && r.value("level", "") != "info" && r.value("message", "").rfind("script:", 0) == 0) {
            ++warnings;
            ADD_FAILURE() << r["message"];
        }
    }
    EXPECT_EQ(warnings, 0);
    EXPECT_EQ(loads, (std::vector<std::string>{"Splash", "MainMenu", "House", "Level0", "Controller", "MainMenu", "House", "Level1",
                                               "Controller", "MainMenu"}));
    for (const char* e : {"Level0Completed", "Level1Started", "In_Customization"})
        EXPECT_NE(std::find(events.begin(), events.end(), e), events.end()) << e;

    int code = 0;
    auto save = nlohmann::json::parse(Dump(true, data, code));
    ASSERT_EQ(code, 0);
    EXPECT_EQ(save["Cash"], 500 - 400);
    EXPECT_EQ(save["selectedMainItemIndex"], 1);
    EXPECT_EQ(save["equipped_Skin_Index"], 1);
    EXPECT_EQ(save["Item_Container"][1]["item_Name"], "Crowbar");
    EXPECT_EQ(save["Item_Container"][1]["selectedSkinItemIndex"], 1);
    EXPECT_EQ(save["Item_Container"][1]["item_Detail"][1]["Is_Item_Unlocked"], true);
    EXPECT_EQ(save["Item_Container"][1]["item_Detail"][2]["Is_Item_Unlocked"], false);
    EXPECT_EQ(save["currentHandIndex"], 1);
    EXPECT_FLOAT_EQ(save["currentHandValue"].get<float>(), 0.1f);
    EXPECT_EQ(save["hands_Data"][1]["isHandUnlocked"], false);

    auto prefs = nlohmann::json::parse(Dump(false, data, code));
    ASSERT_EQ(code, 0);
    EXPECT_EQ(prefs["UnlockedLevel"], 1);
    EXPECT_EQ(prefs["Activity"], 1);
    EXPECT_EQ(prefs["Graphics_Setting"], 0);
    EXPECT_EQ(prefs["FirstRun"], 1);
    std::filesystem::remove_all(dir);
}

// The same road frame by frame: every scene change after the main menu goes through the loading
// panel of the scene it leaves, and the new scene plays at time scale 1.
TEST(PlayerRoad, EverySceneChangeShowsTheLoadingPanelAndRestoresTheTimeScale) {
    World world;
    RegisterAllTypes();
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    auto& scenes = world.runtime().Scenes();
    Resources_Loader::Execute();
    scenes.LoadSceneNow(*scenes.NameAt(0));
    world.Script(JsonFile::Read(std::filesystem::path(TALLOWBY_CONTENT_DIR) / "scripts" / "road.json"));
    std::string scene = scenes.ActiveScene().Name();
    bool panelSeen = false;
    std::vector<std::string> changes;
    for (int frame = 0; frame < 60 * 45 && !world.ScriptFinished(); ++frame) {
        if (auto* loader = Loading_Manager::Instance(); loader && loader->Loading_Panel && loader->Loading_Panel->ActiveSelf()) panelSeen = true;
        world.Step();
        const std::string now = scenes.ActiveScene().Name();
        if (now == scene) continue;
        if (scene != "Splash") {
            EXPECT_TRUE(panelSeen) << scene << " -> " << now;
        }
        // A full-screen ad shown as the level starts holds the time while it is on screen (the
        // script closes it within a second); after that the scene plays at scale 1.
        for (int wait = 0; wait < 90 && Time::timeScale() != 1.0f; ++wait, ++frame) world.Step();
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << now;
        changes.push_back(now);
        scene = now;
        panelSeen = false;
    }
    EXPECT_TRUE(world.ScriptFinished());
    EXPECT_EQ(changes, (std::vector<std::string>{"MainMenu", "House", "Level0", "MainMenu", "House", "Level1", "MainMenu"}));
}

}  // namespace
}  // namespace engine::testing
