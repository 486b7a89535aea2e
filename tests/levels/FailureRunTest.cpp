/*
 * Plays four levels into their failure from recorded input and checks what the game shows and
 * records afterwards. Each row of a table becomes one test, which builds its own world, starts
 * from the first scene and feeds in that level's script frame by frame. The script has to carry
 * the run through the earlier levels as well, since the expected unlock value depends on their
 * completions. The outcome is then read from the UI, the analytics trace and the saved
 * preferences.
 */
#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/io/JsonFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "frontend/Resources_Loader.h"
#include "gameplay/UIManager.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

const std::filesystem::path kContent = TALLOWBY_CONTENT_DIR;

// The index picks the script file and forms the expected event names and unlock value, so it has
// to agree with the scene name: index 3 reads level3-fail.json and expects Level3Started, then
// Level3Failed.
struct Stake {
    int index;
    const char* scene;
    const char* what;  // what trips it, for the messages
};

const Stake kStakes[] = {
    {1, "Level1", "the tripwire by the study door, walked through while the alarm is armed"},
    {2, "Level2", "the vase on its plinth, walked into"},
    {3, "Level3", "the creaking boards of the gallery, crossed until the noise meter is full"},
    {4, "Level4", "the time limit, run out"},
};

class LevelFailure : public ::testing::TestWithParam<Stake> {};

// The campaign's walkthroughs up to the level before, then the level played into its failure: the
// failed panel shows, the level is logged as failed (never completed) and the frontier stays at it.
TEST_P(LevelFailure, ItsScriptedRunTripsTheStakeAndShowsTheFailedPanel) {
    const Stake& stake = GetParam();
    World world;
    RegisterAllTypes();
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    auto& scenes = world.runtime().Scenes();
    Resources_Loader::Execute();
    scenes.LoadSceneNow(*scenes.NameAt(0));
    const auto script = JsonFile::Read(kContent / "scripts" / ("level" + std::to_string(stake.index) + "-fail.json"));
    // The last entry's time sets the length of the run, so the script's events must stay in time
    // order. The loop steps at 60 frames a second for about half a second beyond it.
    const double end = script["events"].back()["t"].get<double>();
    world.Script(script);
    const double dt = 1.0 / 60.0;
    for (int frame = 0; (frame + 1) * dt < end + 0.5; ++frame) world.Step();

    SCOPED_TRACE(stake.what);
    ASSERT_EQ(scenes.ActiveScene().Name(), stake.scene);
    ASSERT_NE(UIManager::Instance(), nullptr);
    EXPECT_EQ(UIManager::Instance()->LevelResult(), UIManager::Result::Failed);
    EXPECT_TRUE(world.Find("FailedPanel")->ActiveSelf());
    EXPECT_FALSE(world.Find("CompletedPanel")->ActiveSelf());
    std::vector<std::string> events;
    for (auto& r : world.runtime().GetTrace().OfKind("analytics")) {
        const std::string e = r["event"];
        // Keeps names that begin with this level's prefix, which drops the events of the levels
        // played on the way.
        if (e.rfind("Level" + std::to_string(stake.index), 0) == 0) events.push_back(e);
    }
    const std::string n = std::to_string(stake.index);
    EXPECT_EQ(events, (std::vector<std::string>{"Level" + n + "Started", "Level" + n + "Failed"}));
    // Completing level n stores n + 1, so the run up to level 2 leaves 2 here, and a failure must
    // not raise it to 3.
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), stake.index);
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelFailure, ::testing::ValuesIn(kStakes),
                         [](const ::testing::TestParamInfo<Stake>& i) { return std::string("Level") + std::to_string(i.param.index); });

}  // namespace
}  // namespace engine::testing
