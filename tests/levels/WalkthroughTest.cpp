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
#include "engine/time/Time.h"
#include "engine/timeline/PlayableDirector.h"
#include "frontend/Resources_Loader.h"
#include "gameplay/TaskController.h"
#include "gameplay/TaskManager.h"
#include "gameplay/UIManager.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

const std::filesystem::path kContent = TALLOWBY_CONTENT_DIR;

struct Level {
    int index;
    const char* scene;
    std::vector<std::string> tasks;  // the task rows, in order
    // The list's end event plays an ending cutscene, which the walkthrough skips; the mission
    // completes when it has stopped.
    bool endingCutscene = false;
};

const Level kLevels[] = {
    {0, "Level0", {"Take the jewellery box", "Take the silver cutlery"}},
    {1, "Level1",
     {"Take the screwdriver", "Find the study key", "Switch off the alarm", "Unlock the study", "Open the wall safe", "Bag the cash"}},
    {2, "Level2", {"Turn the TV up to cover your steps", "Take the crowbar", "Take the laptop", "Take the gold watch", "Take the cash"},
     true},
    {3, "Level3", {"Take the crowbar", "Take the screwdriver", "Set the statue on its pedestals", "Bag the gold bar"}},
    {4, "Level4",
     {"Take the screwdriver", "Find the bedroom key", "Unlock the bedroom", "Bag the jewellery and the cash", "Leave by the back door"}},
};

nlohmann::json Walkthrough(int n) { return JsonFile::Read(kContent / "scripts" / ("level" + std::to_string(n) + ".json")); }

class LevelWalkthrough : public ::testing::TestWithParam<Level> {};

// The walkthrough from the splash: every earlier level first, then this one played by look, walk
// and action-button input alone, up to the completed panel.
TEST_P(LevelWalkthrough, PlaysItsMissionFromTheSplashToTheCompletedPanel) {
    const Level& level = GetParam();
    World world;
    RegisterAllTypes();
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    auto& scenes = world.runtime().Scenes();
    Resources_Loader::Execute();
    scenes.LoadSceneNow(*scenes.NameAt(0));
    const auto script = Walkthrough(level.index);
    // The script ends with the completed panel's menu button; stop just before it.
    const double lastTap = script["events"].back()["t"].get<double>();
    ASSERT_EQ(script["events"].back()["tap"], "CompletedMenuButton");
    world.Script(script);

    const double dt = 1.0 / 60.0;
    int frame = 0;
    // Game time (seconds) when the last task was seen done, the list's end event fired and the
    // completed panel was first seen.
    double allDone = -1, endEvent = -1, panel = -1, outroStopped = -1;
    TaskController* hooked = nullptr;
    PlayableDirector* outro = nullptr;
    while ((frame + 1) * dt < lastTap - 0.05) {
        world.Step();
        ++frame;
        if (scenes.ActiveScene().Name() != level.scene) continue;
        auto* tm = TaskManager::Instance();
        if (!tm || !tm->taskController) continue;
        if (hooked != tm->taskController.Get()) {
            hooked = tm->taskController.Get();
            hooked->OnEndTask.AddListener([&] { endEvent = Time::time(); });
        }
        if (auto* o = world.Find("Outro"); o && !outro && (outro = o->GetComponent<PlayableDirector>()))
            outro->stopped.Add([&](PlayableDirector&) { outroStopped = Time::time(); });
        if (allDone < 0 && tm->TaskCompleteCounter == static_cast<int>(level.tasks.size())) allDone = Time::time();
        auto* ui = UIManager::Instance();
        if (panel < 0 && ui && ui->completedPanel && ui->completedPanel->ActiveSelf()) panel = Time::time();
    }
    ASSERT_EQ(scenes.ActiveScene().Name(), level.scene);
    auto* tm = TaskManager::Instance();
    ASSERT_TRUE(tm && tm->taskController);
    std::vector<std::string> rows;
    for (auto& t : tm->taskController->Tasks) {
        rows.push_back(t.Description);
        EXPECT_TRUE(t.IsDone) << t.Description;
        EXPECT_GE(t.CurrentCount, t.TotalCount) << t.Description;
    }
    EXPECT_EQ(rows, level.tasks);
    EXPECT_EQ(tm->TaskCompleteCounter, static_cast<int>(level.tasks.size()));
    ASSERT_GE(allDone, 0);
    ASSERT_GE(endEvent, 0);
    // The list's end event 3 s after the last task (seen at the end of its frame), the completed
    // panel 2 s after that (the mission's authored delay).
    EXPECT_NEAR(endEvent - allDone, 3.0, 1.5 * dt);
    double completedFrom = endEvent;
    if (level.endingCutscene) {
        // Skipped: an interstitial asked for and "Timeline_Skipped" logged in the same frame, then
        // the cutscene's stop ("Cutscene ended!") starts the mission's delay.
        int skips = 0;
        for (auto& r : world.runtime().GetTrace().OfKind("analytics"))
            if (r["event"] == "Timeline_Skipped" && r["time"].get<double>() > endEvent) ++skips;
        EXPECT_EQ(skips, 1);
        bool interstitial = false;
        for (auto& r : world.runtime().GetTrace().OfKind("ad"))
            interstitial = interstitial || (r.value("call", "") == "ShowInterstitial" && r["time"].get<double>() > endEvent &&
                                            r["time"].get<double>() < endEvent + 2.0);
        EXPECT_TRUE(interstitial) << "the skip asks for an interstitial";
        ASSERT_GE(outroStopped, 0) << "the ending cutscene stopped";
        completedFrom = outroStopped;
        EXPECT_GT(completedFrom, endEvent);
    }
    EXPECT_NEAR(panel - completedFrom, 2.0, 1.5 * dt);
    EXPECT_TRUE(world.Find("CompletedPanel")->ActiveSelf());
    EXPECT_EQ(UIManager::Instance()->LevelResult(), UIManager::Result::Completed);
    EXPECT_EQ(PlayerPrefs::GetInt("Activity"), level.index);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), level.index + 1);

    // Each level of the campaign started and completed once, in order, at the analytics sink, and
    // each completion moved the frontier by one.
    std::vector<std::string> events, expected;
    for (auto& r : world.runtime().GetTrace().OfKind("analytics")) {
        const std::string e = r["event"];
        if (e.rfind("Level", 0) == 0) events.push_back(e);
    }
    std::vector<int> raised, expectedRaised;
    for (auto& r : world.runtime().GetTrace().OfKind("pref"))
        if (r["key"] == "UnlockedLevel") raised.push_back(r["value"].get<int>());
    for (int i = 0; i <= level.index; ++i) {
        expected.push_back("Level" + std::to_string(i) + "Started");
        expected.push_back("Level" + std::to_string(i) + "Completed");
        expectedRaised.push_back(i + 1);
    }
    EXPECT_EQ(events, expected);
    EXPECT_EQ(raised, expectedRaised);
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelWalkthrough, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<Level>& i) { return std::string("Level") + std::to_string(i.param.index); });

struct ProgramRun {
    std::vector<nlohmann::json> records;
    bool Has(const std::string& kind, const std::string& key, const std::string& value) const {
        for (auto& r : records)
            if (r.value("kind", "") == kind && r.contains(key) && r[key] == value) return true;
        return false;
    }
};

ProgramRun PlayProgram(const std::filesystem::path& script, const std::filesystem::path& data, const std::filesystem::path& trace) {
    auto cl = CommandLine::Parse({"--headless", "--script", script.string(), "--data-dir", data.string(), "--trace", trace.string(),
                                  "--content", kContent.string()});
    EXPECT_EQ(HeadlessHost::Run(cl), 0);
    ProgramRun run;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) run.records.push_back(nlohmann::json::parse(line));
    return run;
}

// The whole campaign through the program's headless host, then level 0 replayed on the same data
// folder: the replay completes but leaves the frontier where it is.
TEST(LevelCampaign, TheLastWalkthroughUnlocksEveryLevelAndAReplayBelowTheFrontierRaisesNothing) {
    const auto dir = std::filesystem::temp_directory_path() / ("tallowby-campaign-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ProgramRun first = PlayProgram(kContent / "scripts" / "level4.json", dir / "data", dir / "first.jsonl");
    EXPECT_TRUE(first.Has("analytics", "event", "Level4Completed"));
    EXPECT_TRUE(first.Has("log", "message", "Unlocked 5"));
    std::vector<int> raised;
    for (auto& r : first.records)
        if (r.value("kind", "") == "pref" && r.value("key", "") == "UnlockedLevel") raised.push_back(r["value"].get<int>());
    EXPECT_EQ(raised, (std::vector<int>{1, 2, 3, 4, 5}));

    // A second start on the folder asks for a rating first; the player puts it off.
    auto replay = Walkthrough(0);
    replay["events"].insert(replay["events"].begin(), nlohmann::json{{"t", 4.0}, {"popup", "remind"}});
    {
        std::ofstream(dir / "replay.json") << replay.dump();
    }
    ProgramRun second = PlayProgram(dir / "replay.json", dir / "data", dir / "second.jsonl");
    EXPECT_TRUE(second.Has("analytics", "event", "Level0Completed"));
    EXPECT_TRUE(second.Has("analytics", "event", "Level0Started"));
    for (auto& r : second.records) EXPECT_FALSE(r.value("kind", "") == "pref" && r.value("key", "") == "UnlockedLevel") << r.dump();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::testing
