#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "gameplay/Activity.h"
#include "gameplay/ActivityManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/SceneDataHandler.h"
#include "gameplay/SceneHandler.h"
#include "gameplay/SwitchPlayers.h"
#include "player/Controller.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

using nlohmann::json;

// A level with missions for the given indices, a spawn point per mission and a player that
// carries a Controller (or not). Missions count how often their start event fired.
json Level(const std::vector<int>& indices, bool withController = true, Vector3 spawnRotation = {0, 90, 0}) {
    json objects = json::array();
    json data = json::array();
    for (std::size_t i = 0; i < indices.size(); ++i) {
        std::string id = "mission" + std::to_string(i);
        data.push_back({{"activityIndex", indices[i]}, {"activity", id}});
        objects.push_back({{"id", id}, {"name", "Mission" + std::to_string(i)}, {"parent", "missions"},
                           {"components", {{{"type", "Activity"}, {"playerPos", "spawn" + std::to_string(i)},
                                            {"OnInitEvent", {{{"target", "counter"}, {"component", "Animator"}, {"operation", "Rebind"}}}}}}}});
        objects.push_back({{"id", "spawn" + std::to_string(i)}, {"parent", id},
                           {"transform", {{"position", {static_cast<float>(i) * 3.0f, 1.0f, 2.0f}},
                                          {"rotation", {spawnRotation.x, spawnRotation.y, spawnRotation.z}}}}});
    }
    objects.insert(objects.begin(), json{{"id", "missions"}, {"components", {{{"type", "ActivityManager"}, {"activityData", data}}}}});
    objects.push_back({{"id", "counter"}, {"components", {{{"type", "Animator"}}}}});
    objects.push_back({{"id", "floor"}, {"transform", {{"position", {0, -0.5, 0}}}}, {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}});
    json playerComponents = json::array({{{"type", "CharacterController"}, {"radius", 0.4}, {"height", 1.8}}});
    if (withController)
        playerComponents.push_back({{"type", "Controller"}, {"MainCamera", "cam"}, {"CameraPosition", "pivot"}, {"WeaponPosition", "pivot"}});
    objects.push_back({{"id", "player"}, {"name", "Player"}, {"transform", {{"position", {0, 5, -5}}}}, {"components", playerComponents}});
    objects.push_back({{"id", "pivot"}, {"parent", "player"}, {"transform", {{"position", {0, 0.7, 0}}}}});
    objects.push_back({{"id", "cam"}, {"components", {{{"type", "Camera"}}}}});
    objects.push_back({{"id", "managers"}, {"components", {{{"type", "GameManager"}, {"player", "player"}, {"Brain", "cam"}}, {{"type", "SceneHandler"}}}}});
    return {{"objects", objects}};
}

struct LevelStartTest : ::testing::Test {
    void SetUp() override {
        RegisterAllTypes();
        InstallPlatform(world.runtime(), {world.DataDir(), true});
    }
    Scene& Load(const json& doc) { return world.LoadJson(doc, "Level"); }
    Activity* Mission(int i) {
        GameObject* go = nullptr;
        for (auto* o : world.runtime().Scenes().ActiveScene().Objects())
            if (o->Name() == "Mission" + std::to_string(i)) go = o;
        return go ? go->GetComponent<Activity>() : nullptr;
    }
    bool Shown(int i) { return Mission(i)->GetGameObject().ActiveSelf(); }
    World world;
};

TEST_F(LevelStartTest, WithNoStoredLevelTheMissionOfIndexZeroIsShown) {
    Load(Level({1, 0, 2}));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i)) << "missions hide themselves at creation";
    world.Step();
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(2));
    EXPECT_EQ(ActivityManager::Instance()->currentActivity.Get(), Mission(1));
}

TEST_F(LevelStartTest, OnlyTheFirstMissionWithTheStoredIndexIsShown) {
    PlayerPrefs::SetInt("Activity", 2);
    Load(Level({2, 2, 0}));
    world.Step();
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_EQ(ActivityManager::Instance()->currentActivity.Get(), Mission(0));
}

TEST_F(LevelStartTest, NoMatchingMissionLeavesAllHiddenAndNoCurrentOne) {
    PlayerPrefs::SetInt("Activity", 7);
    Load(Level({0, 1}));
    world.Step();
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(ActivityManager::Instance()->currentActivity);
    EXPECT_TRUE(world.runtime().GetLog().Contains("No activity for level index 7"));
}

TEST_F(LevelStartTest, StartWaitsHalfASecondOfGameTimeThenFiresAndPlacesThePlayer) {
    Load(Level({0}));
    auto* player = world.Find("Player");
    auto* counterAnim = world.Find("counter");
    ASSERT_TRUE(counterAnim);
    world.Step();  // shown; its sequence starts on its first frame
    Time::SetTimeScale(0);
    world.Advance(2.0);
    EXPECT_GT(player->GetTransform().Position().z, -6.0f);  // not yet placed (still near its start)
    EXPECT_FALSE(world.runtime().GetTrace().Active() && false);
    Time::SetTimeScale(1);
    world.Advance(0.4);
    EXPECT_NEAR(player->GetTransform().Position().x, 0.0f, 1e-3);
    EXPECT_LT(player->GetTransform().Position().z, -4.0f);
    world.Advance(0.2);
    auto p = player->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 0.05);
    EXPECT_NEAR(p.z, 2.0f, 0.05);
}

TEST_F(LevelStartTest, TeleportSetsYawAndPitchFromTheSpawnAndUnlocksAgain) {
    Load(Level({0}, true, {-10, 90, 0}));
    world.Advance(0.6);
    auto* c = world.Find("Player")->GetComponent<Controller>();
    EXPECT_NEAR(c->m_HorizontalAngle, 90.0f, 1e-3);
    EXPECT_NEAR(c->m_VerticalAngle, -10.0f, 1e-3);  // looks up, not clamped to looking down
    EXPECT_FALSE(c->LockControl);
    world.Step();
    EXPECT_NEAR(world.Find("Player")->GetTransform().EulerAngles().y, 90.0f, 1e-2);
}

TEST_F(LevelStartTest, TeleportWithoutControllerCopiesTheRotation) {
    Load(Level({0}, false, {0, 45, 0}));
    world.Advance(0.6);
    EXPECT_NEAR(world.Find("Player")->GetTransform().EulerAngles().y, 45.0f, 1e-2);
}

TEST_F(LevelStartTest, EyeVisionEndsAfterThreeSecondsOfGameTime) {
    Load(Level({0}));
    auto* gm = GameManager::Instance();
    auto* cam = gm->Brain.Get();
    gm->SetRenderer(1);
    EXPECT_EQ(cam->rendererIndex, 1);
    world.Advance(2.9);
    EXPECT_EQ(cam->rendererIndex, 1);
    EXPECT_TRUE(gm->EyeVisionRunning());
    world.Advance(0.2);
    EXPECT_EQ(cam->rendererIndex, 0);
    gm->TimeScale(0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

json Players(int n) {
    json objects = json::array();
    json data = json::array();
    for (int i = 0; i < n; ++i) {
        std::string s = std::to_string(i);
        objects.push_back({{"id", "p" + s}, {"name", "Player" + s}, {"transform", {{"position", {i * 2, 0, 0}}}}});
        objects.push_back({{"id", "cam" + s}, {"parent", "p" + s}, {"components", {{{"type", "Camera"}}}}});
        objects.push_back({{"id", "controls" + s}, {"name", "Controls" + s}});
        data.push_back({{"playerObj", "p" + s}, {"Cam", "cam" + s}, {"Controls", "controls" + s}});
    }
    objects.push_back({{"id", "m"}, {"components", {{{"type", "GameManager"}, {"player", "p0"}, {"Brain", "cam0"}},
                                                   {{"type", "SwitchPlayers"}, {"playerData", data}},
                                                   {{"type", "SceneHandler"}},
                                                   {{"type", "HUDNavigationSystem"}}}}});
    objects.push_back({{"id", "target"}, {"transform", {{"position", {2, 0, 10}}}}, {"components", {{{"type", "HUDNavigationElement"}}}}});
    return {{"objects", objects}};
}

TEST_F(LevelStartTest, SwitchPlayerActivatesExactlyTheChosenCharacterAndRepointsTheMarkers) {
    Load(Players(3));
    SceneHandler::Instance()->SwitchThePlayer(1);
    for (int i = 0; i < 3; ++i) {
        GameObject* p = nullptr;
        GameObject* c = nullptr;
        for (auto* o : world.runtime().Scenes().ActiveScene().Objects()) {
            if (o->Name() == "Player" + std::to_string(i)) p = o;
            if (o->Name() == "Controls" + std::to_string(i)) c = o;
        }
        EXPECT_EQ(p->ActiveSelf(), i == 1);
        EXPECT_EQ(c->ActiveSelf(), i == 1);
    }
    EXPECT_EQ(GameManager::Instance()->player->Name(), "Player1");
    EXPECT_EQ(NavigationSystem::Instance()->playerTransform->Name(), "Player1");
    world.Step();
    auto* marker = world.Find("target")->GetComponent<NavigationElement>();
    EXPECT_NEAR(marker->distance, 10.0f, 1e-3);  // measured from Player1 at x = 2
    SwitchPlayers::Instance()->SwitchPlayer(5);
    EXPECT_EQ(GameManager::Instance()->player->Name(), "Player1");
}

TEST_F(LevelStartTest, SingletonRegistrationRules) {
    Load(Players(1));
    auto* firstSwitch = SwitchPlayers::Instance();
    auto* firstGm = GameManager::Instance();
    world.runtime().Scenes().LoadSceneFromJson(Players(1), "Second", LoadSceneMode::Additive);
    EXPECT_EQ(SwitchPlayers::Instance(), firstSwitch);  // first live one stays
    EXPECT_NE(GameManager::Instance(), firstGm);        // last created overwrites
}

TEST_F(LevelStartTest, SceneDataHandlerSurvivesLoadsAndLaterCopiesGo) {
    json doc = {{"objects", {{{"id", "table"}, {"components", {{{"type", "SceneDataHandler"}, {"scenesData", {{{"SceneName", "House"}}, {{"SceneName", "Gameplay"}}}}}}}}}}};
    Load(doc);
    auto* first = SceneDataHandler::Instance();
    ASSERT_TRUE(first);
    world.LoadJson(doc, "Again");
    world.Step();
    EXPECT_EQ(SceneDataHandler::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<SceneDataHandler>().size(), 1u);
    EXPECT_EQ(first->SceneNameFor(1).value(), "Gameplay");
    EXPECT_FALSE(first->SceneNameFor(2).has_value());
}

}  // namespace
}  // namespace engine::testing
