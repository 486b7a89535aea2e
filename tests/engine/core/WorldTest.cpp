#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

struct JumpWatcher : Behaviour {
    std::vector<int> jumps;  // frames in which the button went down
    std::vector<float> vertical;
    void Update() override {
        if (Input::GetButtonDown("Jump")) jumps.push_back(Time::frameCount());
        vertical.push_back(Input::GetAxisRaw("Vertical"));
    }
};

TEST(World, ScriptedInputCountsFromWhenTheScriptWasGiven) {
    World world;
    auto& watcher = world.Add<JumpWatcher>("watcher");
    world.Step(10);  // the script's clock starts at the call, not at the start of the run
    world.Script(nlohmann::json::parse(R"({"events": [
        {"t": 0.05, "press": "Jump"},
        {"t": 0.0, "axis": "Vertical", "value": -1, "for": 0.1}
    ]})"));
    EXPECT_FALSE(world.ScriptFinished());
    world.Advance(0.5);
    // Frame 11 applies t = 0; t = 0.05 falls due in the fourth scripted frame (t = 3/60).
    EXPECT_EQ(watcher.jumps, (std::vector<int>{14}));
    ASSERT_GE(watcher.vertical.size(), 16u);
    EXPECT_FLOAT_EQ(watcher.vertical[9], 0.0f);
    EXPECT_FLOAT_EQ(watcher.vertical[10], -1.0f);
    EXPECT_FLOAT_EQ(watcher.vertical.back(), 0.0f);
    EXPECT_TRUE(world.ScriptFinished());
    EXPECT_THROW(world.Script(nlohmann::json::parse(R"({"events": [{"t": -1, "press": "Jump"}]})")), std::runtime_error);
}

TEST(World, SqlitePreferencesLiveInTheDataFolderAndSurviveARestart) {
    WorldOptions options;
    options.sqlitePrefs = true;
    World world(options);
    PlayerPrefs::SetInt("volume", 7);
    EXPECT_TRUE(std::filesystem::exists(world.DataDir() / "prefs.db"));
    world.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 7);

    World inMemory;  // the default: nothing on disk, nothing kept
    PlayerPrefs::SetInt("volume", 3);
    EXPECT_FALSE(std::filesystem::exists(inMemory.DataDir() / "prefs.db"));
    inMemory.Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 0);
}

}  // namespace
}  // namespace engine::testing
