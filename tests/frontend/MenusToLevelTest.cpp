#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/HeadlessHost.h"

#include "app/Types.h"
#include "engine/core/Runtime.h"
#include "engine/io/JsonFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "frontend/Resources_Loader.h"
#include "gameplay/TaskManager.h"
#include "gameplay/UIManager.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// The shipped content from the first scene of the build, driven by the shipped input script:
// splash, main menu, level selection, level 0 with its HUD, its tasks done by the script's calls,
// the completed screen (closing the interstitials the ad layer shows and the hand-progress panel),
// and back to the main menu.
TEST(MenusToLevel, TheScriptPlaysFromTheSplashThroughLevelZeroAndBack) {
    World world;
    RegisterAllTypes();
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    auto& scenes = world.runtime().Scenes();
    ASSERT_EQ(scenes.NameAt(0), "Splash");
    Resources_Loader::Execute();
    scenes.LoadSceneNow(*scenes.NameAt(0));
    world.Script(JsonFile::Read(std::filesystem::path(TALLOWBY_CONTENT_DIR) / "scripts" / "menus-to-level0.json"));

    // Just before the last event: the level is completed and its screen shown.
    world.Advance(23.5);
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_EQ(UIManager::Instance()->LevelResult(), UIManager::Result::Completed);
    EXPECT_TRUE(world.Find("CompletedPanel")->ActiveSelf());
    EXPECT_TRUE(world.Find("TaskPanel")->ActiveSelf());
    ASSERT_NE(TaskManager::Instance(), nullptr);
    EXPECT_EQ(TaskManager::Instance()->TaskCompleteCounter, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Activity"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), 1);

    world.Advance(2.5);
    EXPECT_TRUE(world.ScriptFinished());
    EXPECT_EQ(scenes.ActiveScene().Name(), "MainMenu");

    std::vector<std::string> loads, events;
    for (auto& r : world.runtime().GetTrace().OfKind("scene_load")) loads.push_back(r["scene"]);
    // The screens' events; the ad layer adds its own (impressions) in between.
    for (auto& r : world.runtime().GetTrace().OfKind("analytics"))
        if (r["event"].get<std::string>().rfind("ad_", 0) != 0) events.push_back(r["event"]);
    EXPECT_EQ(loads, (std::vector<std::string>{"Splash", "MainMenu", "House", "Level0", "Controller", "MainMenu"}));
    EXPECT_EQ(events, (std::vector<std::string>{"InMainMenu", "InLevelSelection", "HandSelectionCompleted", "Level0Started", "Level0Completed", "InMainMenu"}));
    int unlocked = 0;
    for (auto& e : world.runtime().GetLog().Entries()) unlocked += e.message == "Unlocked 1";
    EXPECT_EQ(unlocked, 1);
}

// The same script through the program's headless host from build index 0, as `tallowby --headless
// --script content/scripts/menus-to-level0.json` runs it.
TEST(MenusToLevel, TheHeadlessHostPlaysTheScriptFromBuildIndexZero) {
    const auto dir = std::filesystem::temp_directory_path() / ("tallowby-menus-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string content = TALLOWBY_CONTENT_DIR;
    auto cl = CommandLine::Parse({"--headless", "--script", content + "/scripts/menus-to-level0.json", "--data-dir", (dir / "data").string(),
                                  "--trace", (dir / "t.jsonl").string(), "--content", content});
    ASSERT_EQ(HeadlessHost::Run(cl), 0);
    std::vector<std::string> loads, events;
    std::ifstream trace(dir / "t.jsonl");
    for (std::string line; std::getline(trace, line);) {
        auto r = nlohmann::json::parse(line);
        if (r.value("kind", "") == "scene_load") loads.push_back(r["scene"]);
        if (r.value("kind", "") == "analytics" && r["event"].get<std::string>().rfind("ad_", 0) != 0) events.push_back(r["event"]);
    }
    EXPECT_EQ(loads, (std::vector<std::string>{"Splash", "MainMenu", "House", "Level0", "Controller", "MainMenu"}));
    EXPECT_EQ(events, (std::vector<std::string>{"InMainMenu", "InLevelSelection", "HandSelectionCompleted", "Level0Started", "Level0Completed", "InMainMenu"}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::testing
