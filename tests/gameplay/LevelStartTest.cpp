/*
 * Loads small JSON levels into a test world and checks how a level starts: which mission is shown
 * for the stored "Activity" value, when its start event fires and where the player is put. The
 * same fixture covers environment loading, the timed renderer switch, changing between characters
 * and the singletons' rules. Tests build a document, load it, let frames or game time pass and
 * then read the scene, the log or the counters. Loading alone creates the objects; choosing a
 * mission takes a first frame, and beginning it takes half a second of game time more.
 */
#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "gameplay/Activity.h"
#include "gameplay/ActivityManager.h"
#include "gameplay/EnvironmentLoader.h"
#include "gameplay/GameManager.h"
#include "gameplay/SceneDataHandler.h"
#include "gameplay/SceneHandler.h"
#include "gameplay/SwitchPlayers.h"
#include "player/Controller.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

using nlohmann::json;

// Counts the calls level data binds to it; stands in for whatever a mission's start event drives.
struct StartCounter : Behaviour {
    int count = 0;
    void Count() { ++count; }
};

// Counts how often its object was switched off and on again.
struct EnableCounter : Behaviour {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// A level with missions for the given indices, a spawn point per mission and a player that
// carries a Controller (or not). Every mission's start event calls the "counter" object's
// StartCounter.
json Level(const std::vector<int>& indices, bool withController = true, Vector3 spawnRotation = {0, 90, 0}) {
    json objects = json::array();
    json data = json::array();
    for (std::size_t i = 0; i < indices.size(); ++i) {
        std::string id = "mission" + std::to_string(i);
        // The id ties the entry to its mission object, while activityIndex is whatever the caller
        // passed. Position and index may therefore differ: with {1, 0, 2} the entry for index 0 is
        // "mission1".
        data.push_back({{"activityIndex", indices[i]}, {"activity", id}});
        objects.push_back({{"id", id}, {"name", "Mission" + std::to_string(i)}, {"parent", "missions"},
                           {"components", {{{"type", "Activity"}, {"playerPos", "spawn" + std::to_string(i)},
                                            {"OnInitEvent", {{{"target", "counter"}, {"component", "StartCounter"}, {"operation", "Count"}}}}}}}});
        // Spawn points are children of their missions at local (3i, 1, 2). Mission 0 thus places
        // the player at z = 2, far from the authored z of -5, so z alone tells whether placement
        // has happened.
        objects.push_back({{"id", "spawn" + std::to_string(i)}, {"parent", id},
                           {"transform", {{"position", {static_cast<float>(i) * 3.0f, 1.0f, 2.0f}},
                                          {"rotation", {spawnRotation.x, spawnRotation.y, spawnRotation.z}}}}});
    }
    // Goes in front so that the parent is listed ahead of its missions. Tests that edit the
    // document look entries up by id, since this shifts the positions in the array.
    objects.insert(objects.begin(), json{{"id", "missions"}, {"components", {{{"type", "ActivityManager"}, {"activityData", data}}}}});
    objects.push_back({{"id", "counter"}, {"name", "Counter"}, {"components", {{{"type", "StartCounter"}}}}});
    // One unit high and centred at y = -0.5, so its top is at y = 0. It reaches 20 units from the
    // origin in x and z, enough for the spots the player is sent to.
    objects.push_back({{"id", "floor"}, {"transform", {{"position", {0, -0.5, 0}}}}, {"components", {{{"type", "BoxCollider"}, {"size", {40, 1, 40}}}}}});
    json playerComponents = json::array({{{"type", "CharacterController"}, {"radius", 0.4}, {"height", 1.8}}});
    // Left out, the player has no yaw and pitch fields to set, and placement has to turn the
    // transform itself.
    if (withController)
        playerComponents.push_back({{"type", "Controller"}, {"MainCamera", "cam"}, {"CameraPosition", "pivot"}, {"WeaponPosition", "pivot"}});
    objects.push_back({{"id", "player"}, {"name", "Player"}, {"transform", {{"position", {0, 5, -5}}}}, {"components", playerComponents}});
    objects.push_back({{"id", "pivot"}, {"parent", "player"}, {"transform", {{"position", {0, 0.7, 0}}}}});
    objects.push_back({{"id", "cam"}, {"components", {{{"type", "Camera"}}}}});
    objects.push_back({{"id", "managers"}, {"components", {{{"type", "GameManager"}, {"player", "player"}, {"Brain", "cam"}}, {{"type", "SceneHandler"}}}}});
    return {{"objects", objects}};
}

struct LevelStartTest : ::testing::Test {
    // Types have to be registered before a test loads anything, because the JSON names components
    // and operations by string.
    void SetUp() override {
        RegisterAllTypes();
        ComponentRegistry::Global().Register<StartCounter>("StartCounter").Operation("Count", &StartCounter::Count);
        ComponentRegistry::Global().Register<EnableCounter>("EnableCounter");
        InstallPlatform(world.runtime(), {world.DataDir(), true});
    }
    Scene& Load(const json& doc) { return world.LoadJson(doc, "Level"); }
    int Starts() { return world.Find("Counter")->GetComponent<StartCounter>()->count; }
    // Takes the position in the list given to Level, not the activityIndex. The result is null for
    // a position without a mission, and Shown dereferences it unchecked, so callers stay within
    // the list.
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
    // The entry for index 0 is second in the list, so picking simply the first mission would fail.
    // No "Activity" is stored, which has to count as 0.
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
    // 7 equals neither of the two indices; the selection must not fall back to a mission but log
    // the index it looked for.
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
    world.Step();  // shown; its sequence starts on its first frame
    // Set after the mission is shown, so its wait has begun and it is the wait itself that has to
    // stand still.
    Time::SetTimeScale(0);
    world.Advance(2.0);
    EXPECT_EQ(Starts(), 0) << "paused: the half second does not pass";
    EXPECT_GT(player->GetTransform().Position().z, -6.0f);  // not yet placed (still near its start)
    Time::SetTimeScale(1);
    // 0.4 s stays short of the half second and the next 0.2 s brings the sum to 0.6, which leaves
    // 0.1 s on either side for frame steps.
    world.Advance(0.4);
    EXPECT_EQ(Starts(), 0);
    EXPECT_NEAR(player->GetTransform().Position().x, 0.0f, 1e-3);
    // The player may have dropped to the floor by now, but its z is still about -5.
    EXPECT_LT(player->GetTransform().Position().z, -4.0f);
    world.Advance(0.2);
    EXPECT_EQ(Starts(), 1);
    auto p = player->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 0.05);
    EXPECT_NEAR(p.z, 2.0f, 0.05);
    world.Advance(2.0);
    EXPECT_EQ(Starts(), 1) << "a mission begins once per showing";
}

TEST_F(LevelStartTest, ShowingTheMissionAgainBeforeItBeganStartsItsHalfSecondAgain) {
    Load(Level({0}));
    world.Step();
    world.Advance(0.2);
    // The same mission is picked again, which switches it off and on and so restarts its wait.
    // Without the restart it would have begun 0.5 s after the first showing; with it, 0.4 s is too
    // early and 0.55 s is enough.
    ActivityManager::Instance()->SetActivity();  // hides and shows it again
    world.Advance(0.4);
    EXPECT_EQ(Starts(), 0) << "0.6 s after the first showing, 0.4 s after the second";
    world.Advance(0.15);
    EXPECT_EQ(Starts(), 1);
    EXPECT_NEAR(world.Find("Player")->GetTransform().Position().z, 2.0f, 0.05);
}

TEST_F(LevelStartTest, AMissionBeginsOnceHoweverOftenItIsShownAfterwards) {
    Load(Level({0}));
    world.Advance(0.7);
    ASSERT_EQ(Starts(), 1);
    auto& player = world.Find("Player")->GetTransform();
    // Differs from both the authored start and the spawn at (0, 2), so a second placement would
    // show in x and in z.
    player.SetPosition({6, 1, -4});  // walked on since
    for (int i = 0; i < 3; ++i) {
        ActivityManager::Instance()->SetActivity();
        // Longer than the half second, so a mission that started its sequence again would have
        // time to fire in each round.
        world.Advance(0.8);
    }
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(Starts(), 1) << "no second start event";
    EXPECT_NEAR(player.Position().x, 6.0f, 0.05) << "not sent back to the spawn point";
    EXPECT_NEAR(player.Position().z, -4.0f, 0.05);
}

TEST_F(LevelStartTest, AStartEventThatShowsTheMissionAgainRunsOnce) {
    json doc = Level({0});
    // The extra call is appended after the counter's, so the event first counts and then hides and
    // shows the very mission whose sequence is running it. If that began the mission anew, it
    // would repeat each half second, about five more times in the 3 s below.
    for (auto& o : doc["objects"])
        if (o["id"] == "mission0")
            o["components"][0]["OnInitEvent"].push_back({{"target", "missions"}, {"component", "ActivityManager"}, {"operation", "SetActivity"}});
    Load(doc);
    world.Advance(3.0);
    EXPECT_EQ(Starts(), 1);
    EXPECT_TRUE(Shown(0));
    auto p = world.Find("Player")->GetTransform().Position();
    EXPECT_NEAR(p.x, 0.0f, 0.05) << "still placed after the event";
    EXPECT_NEAR(p.z, 2.0f, 0.05);
}

TEST_F(LevelStartTest, TheFirstEntryForTheIndexDecidesEvenWithoutAMission) {
    json doc = Level({0, 0});
    // Both entries have index 0. Clearing the first one's reference tells "first matching entry"
    // from "first matching entry that has a mission".
    for (auto& o : doc["objects"])
        if (o["id"] == "missions") o["components"][0]["activityData"][0]["activity"] = nullptr;
    Load(doc);
    world.Step();
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1)) << "a later entry with the same index is not used";
    EXPECT_FALSE(ActivityManager::Instance()->currentActivity);
    EXPECT_TRUE(world.runtime().GetLog().Contains("activityData[0] for level index 0 has no activity"));
}

TEST_F(LevelStartTest, CallingSetActivityWithNoMatchLeavesNoCurrentMission) {
    Load(Level({0, 1}));
    world.Step();
    ASSERT_EQ(ActivityManager::Instance()->currentActivity.Get(), Mission(0));
    // Changed after mission 0 is already current. SetActivity has to read the stored value anew,
    // hide the mission shown before and clear the reference to it.
    PlayerPrefs::SetInt("Activity", 7);
    ActivityManager::Instance()->SetActivity();
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(ActivityManager::Instance()->currentActivity);
}

// An environment scene: its root (authored switched off) and the loader that shows it.
json Environment() {
    // The loader sits on an object of its own because the root starts inactive and is what the
    // loader has to switch on.
    return {{"objects", {{{"id", "root"}, {"name", "EnvRoot"}, {"active", false}},
                         {{"id", "loader"}, {"name", "Loader"}, {"components", {{{"type", "EnvironmentLoader"}, {"env", "root"}}}}}}}};
}

int LoadedCount(World& world, const std::string& name) {
    int n = 0;
    // Adds the 0 or 1 of the name comparison, so two loaded scenes with the same name give 2. The
    // tests need that to notice a duplicate.
    for (int i = 0; i < world.runtime().Scenes().SceneCount(); ++i) n += world.runtime().Scenes().GetSceneAt(i).Name() == name;
    return n;
}

TEST_F(LevelStartTest, AnEnvironmentShowsItselfAndBringsInThePlayerRigOnce) {
    Load(Environment());
    EXPECT_TRUE(world.Find("EnvRoot")->ActiveSelf());
    EXPECT_EQ(LoadedCount(world, "Controller"), 0) << "the rig joins in the frame's scene activations";
    world.Step();
    EXPECT_EQ(LoadedCount(world, "Controller"), 1);
    ASSERT_TRUE(Controller::Instance());
    // A second environment on top does not bring a second rig.
    world.runtime().Scenes().LoadSceneFromJson(Environment(), "Annex", LoadSceneMode::Additive);
    world.Step(2);
    EXPECT_EQ(LoadedCount(world, "Controller"), 1);
    // Counting scenes by name would miss a controller that came in some other way, so the
    // components are counted too.
    EXPECT_EQ(FindObjectsOfType<Controller>().size(), 1u);
}

TEST_F(LevelStartTest, EnvironmentLoadSceneReplacesEveryScene) {
    Load(Environment());
    world.Step();
    auto* loader = world.Find("Loader")->GetComponent<EnvironmentLoader>();
    loader->LoadScene("NoSuchScene");
    world.Step();
    EXPECT_EQ(LoadedCount(world, "Level"), 1) << "an unknown scene changes nothing";
    const auto& log = world.runtime().GetLog().Entries();
    // Looks through the whole log instead of at its last entry, since the frame may have logged
    // other things after the error.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const LogEntry& e) {
        return e.level == LogLevel::Error && e.message.find("'NoSuchScene'") != std::string::npos;
    }));
    // Calls the method by name with a string argument, the way an event in level data does, so the
    // registration of the operation is tested along with the load.
    ASSERT_TRUE(ComponentRegistry::Global().InvokeOperation(*loader, "LoadScene", Argument{std::string("Controller")}));
    // The load takes effect in this frame and removes the scene that owns the loader, so the
    // pointer must not be used after it.
    world.Step();
    EXPECT_EQ(world.runtime().Scenes().SceneCount(), 1);
    EXPECT_EQ(LoadedCount(world, "Controller"), 1);
    EXPECT_EQ(LoadedCount(world, "Level"), 0);
}

TEST_F(LevelStartTest, TheTestHouseStartsWithOnePlayerPlacedAtTheChosenMission) {
    struct Case {
        int activity;
        Vector3 spawn;
        float yaw;
    } cases[] = {{0, {0, 1.0f, -6}, 0}, {1, {7.5f, 2.5f, -6}, 270}};
    // Each case gets its own world, so nothing from the first house can decide the second. The
    // types registered in SetUp are global and serve both, but the platform has to be installed
    // for each runtime.
    for (auto& k : cases) {
        SCOPED_TRACE(k.activity);
        World house;
        InstallPlatform(house.runtime(), {house.DataDir(), true});
        // Must be stored before the scene runs, because the mission is chosen from it on the first
        // frame.
        PlayerPrefs::SetInt("Activity", k.activity);
        house.runtime().Scenes().LoadSceneNow("TestHouse");
        // Covers the half-second wait and leaves time to drop from the spawn point to the ground,
        // which the check on y relies on.
        house.Advance(1.5);
        ASSERT_EQ(FindObjectsOfType<Controller>().size(), 1u);
        auto p = house.Find("Player")->GetTransform().Position();
        EXPECT_NEAR(p.x, k.spawn.x, 0.05);
        EXPECT_NEAR(p.z, k.spawn.z, 0.05);
        EXPECT_LT(p.y, k.spawn.y) << "stands on what is below the spawn point";
        // The yaw is expected as authored, so a spawn turned by 270 must not come back as -90.
        EXPECT_NEAR(Controller::Instance()->m_HorizontalAngle, k.yaw, 1e-2);
    }
}

TEST_F(LevelStartTest, TeleportSetsYawAndPitchFromTheSpawnAndUnlocksAgain) {
    // A pitch of -10 is the same rotation as 350. Taken as 350 and then limited to the allowed
    // range, it would end at the lowest view instead of slightly above the horizon.
    Load(Level({0}, true, {-10, 90, 0}));
    world.Advance(0.6);
    auto* c = world.Find("Player")->GetComponent<Controller>();
    EXPECT_NEAR(c->m_HorizontalAngle, 90.0f, 1e-3);
    EXPECT_NEAR(c->m_VerticalAngle, -10.0f, 1e-3);  // looks up, not clamped to looking down
    EXPECT_FALSE(c->LockControl);
    // One more frame lets the controller update with the lock released; the body must still face
    // the spawn's yaw afterwards.
    world.Step();
    EXPECT_NEAR(world.Find("Player")->GetTransform().EulerAngles().y, 90.0f, 1e-2);
}

TEST_F(LevelStartTest, TeleportWithoutControllerCopiesTheRotation) {
    Load(Level({0}, false, {0, 45, 0}));
    world.Advance(0.6);
    EXPECT_NEAR(world.Find("Player")->GetTransform().EulerAngles().y, 45.0f, 1e-2);
}

TEST_F(LevelStartTest, TeleportTakesWorldYawAndLocalPitchOfASpawnUnderARotatedParent) {
    json doc = Level({0}, true, {-20, 30, 0});
    // Turning the mission turns its spawn point with it, so world and local values differ and the
    // test can tell which of them the teleport reads.
    for (auto& o : doc["objects"])
        if (o["id"] == "mission0") o["transform"] = {{"position", {10, 0, 0}}, {"rotation", {0, 90, 0}}};
    Load(doc);
    world.Advance(0.6);
    // Asserted first, since before the start event the angles and position below would be those of
    // a player not yet placed.
    ASSERT_EQ(Starts(), 1);
    auto* c = world.Find("Player")->GetComponent<Controller>();
    EXPECT_NEAR(c->m_HorizontalAngle, 120.0f, 1e-2) << "parent 90 + local 30";
    EXPECT_NEAR(c->m_VerticalAngle, -20.0f, 1e-2) << "the spawn's own pitch";
    EXPECT_FALSE(c->LockControl);
    // The spawn at local (0, 1, 2) under a parent at x = 10 turned 90 degrees: world (12, 1, 0).
    auto p = world.Find("Player")->GetTransform().Position();
    EXPECT_NEAR(p.x, 12.0f, 0.05);
    EXPECT_NEAR(p.z, 0.0f, 0.05);
}

TEST_F(LevelStartTest, SetCurrentPlayerPosKeepsTheCopiedViewOnAControllerTheNextFrame) {
    Load(Level({0}));
    world.Advance(0.7);
    auto* player = world.Find("Player");
    auto* c = player->GetComponent<Controller>();
    // Makes sure the mission's own placement is over, so that it can't overwrite the pose set
    // below, and that the yaw really changes from 90 to 30.
    ASSERT_NEAR(c->m_HorizontalAngle, 90.0f, 1e-2);
    GameObject& spot = world.Create("Spot");
    spot.GetTransform().SetPosition({4, 1, 4});
    spot.GetTransform().SetEulerAngles({-10, 30, 0});
    SceneHandler::Instance()->SetCurrentPlayerPos(&spot.GetTransform());
    // By the second frame a controller that still held its old angles would have turned the body
    // back to 90.
    world.Step(2);
    EXPECT_NEAR(c->m_HorizontalAngle, 30.0f, 1e-2);
    EXPECT_NEAR(c->m_VerticalAngle, -10.0f, 1e-2);
    EXPECT_NEAR(player->GetTransform().EulerAngles().y, 30.0f, 1e-2) << "the copied yaw holds";
    // The camera looks 10 degrees up along the copied yaw: the pitch is applied once.
    const Vector3 f = world.Find("Player")->GetComponent<Controller>()->MainCamera->GetTransform().Forward();
    // A negative pitch looks up, so y is positive: sin 10° is about 0.174. Were the pitch applied
    // both to the body and to the camera, it would be sin 20°, about 0.342.
    EXPECT_NEAR(f.y, std::sin(glm::radians(10.0f)), 1e-3);
    // Yaw is measured from +z towards +x, hence x before z.
    EXPECT_NEAR(std::atan2(f.x, f.z), glm::radians(30.0f), 1e-3);
    EXPECT_NEAR(player->GetTransform().Position().x, 4.0f, 0.05);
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
    // Separate from the timer: checks that the manager's TimeScale sets the global time scale.
    gm->TimeScale(0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(LevelStartTest, EyeVisionHoldsThroughAPause) {
    Load(Level({0}));
    auto* gm = GameManager::Instance();
    auto* cam = gm->Brain.Get();
    gm->SetRenderer(1);
    world.Advance(1.0);
    gm->TimeScale(0);
    // Five seconds would be more than enough for the return if real time counted. Of game time 1.0
    // s has passed, so 1.9 s more gives 2.9 and the last step 3.1.
    world.Advance(5.0);
    EXPECT_EQ(cam->rendererIndex, 1) << "paused: game time stands still";
    gm->TimeScale(1);
    world.Advance(1.9);
    EXPECT_EQ(cam->rendererIndex, 1);
    world.Advance(0.2);
    EXPECT_EQ(cam->rendererIndex, 0);
}

TEST_F(LevelStartTest, ASecondSetRendererDoesNotPutOffTheFirstOnesReturn) {
    Load(Level({0}));
    auto* gm = GameManager::Instance();
    auto* cam = gm->Brain.Get();
    gm->SetRenderer(1);
    world.Advance(2.0);
    // Made at 2.0 s, so its own return is due at 5.0 s, while the first call's stays at 3.0 s and
    // also ends this renderer. The steps below check at 2.9, 3.1 and 5.1 s.
    gm->SetRenderer(2);
    EXPECT_EQ(cam->rendererIndex, 2);
    world.Advance(0.9);
    EXPECT_EQ(cam->rendererIndex, 2);
    world.Advance(0.2);  // 3.1 s after the first call
    EXPECT_EQ(cam->rendererIndex, 0);
    EXPECT_TRUE(gm->EyeVisionRunning()) << "the second call's return is still to come";
    world.Advance(2.0);
    EXPECT_EQ(cam->rendererIndex, 0);
    EXPECT_FALSE(gm->EyeVisionRunning());
}

// Builds n characters in a row at x = 2i, each with a child camera and a controls object. The
// order in playerData is the index that SwitchPlayer takes, and the managers start on character 0.
// The navigation types are registered as HUDNavigationSystem and HUDNavigationElement but read in
// C++ as NavigationSystem and NavigationElement.
json Players(int n) {
    json objects = json::array();
    json data = json::array();
    for (int i = 0; i < n; ++i) {
        std::string s = std::to_string(i);
        objects.push_back({{"id", "p" + s}, {"name", "Player" + s}, {"transform", {{"position", {i * 2, 0, 0}}}}});
        objects.push_back({{"id", "cam" + s}, {"name", "Cam" + s}, {"parent", "p" + s}, {"components", {{{"type", "Camera"}}}}});
        objects.push_back({{"id", "controls" + s}, {"name", "Controls" + s}});
        data.push_back({{"playerObj", "p" + s}, {"Cam", "cam" + s}, {"Controls", "controls" + s}});
    }
    objects.push_back({{"id", "m"}, {"components", {{{"type", "GameManager"}, {"player", "p0"}, {"Brain", "cam0"}},
                                                   {{"type", "SwitchPlayers"}, {"playerData", data}},
                                                   {{"type", "SceneHandler"}},
                                                   {{"type", "HUDNavigationSystem"}}}}});
    // Straight ahead of Player1 at x = 2, so its distance is exactly 10. From Player0 or Player2
    // it would be the root of 104, about 10.2, which shows whom the marker measures from.
    objects.push_back({{"id", "target"}, {"transform", {{"position", {2, 0, 10}}}}, {"components", {{{"type", "HUDNavigationElement"}}}}});
    return {{"objects", objects}};
}

TEST_F(LevelStartTest, SwitchPlayerActivatesExactlyTheChosenCharacterAndRepointsTheMarkers) {
    Load(Players(3));
    // No frame passes before the checks, so the switch has to be complete when the call returns.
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
    EXPECT_EQ(GameManager::Instance()->Brain->Name(), "Cam1");
    EXPECT_EQ(NavigationSystem::Instance()->playerTransform->Name(), "Player1");
    EXPECT_EQ(NavigationSystem::Instance()->playerCamera->Name(), "Cam1");
    world.Step();
    auto* marker = world.Find("target")->GetComponent<NavigationElement>();
    EXPECT_NEAR(marker->distance, 10.0f, 1e-3);  // measured from Player1 at x = 2
    // Valid indices are 0 to 2; one past them must leave the current player in place.
    SwitchPlayers::Instance()->SwitchPlayer(5);
    EXPECT_EQ(GameManager::Instance()->player->Name(), "Player1");
}

TEST_F(LevelStartTest, SetCurrentPlayerPosCopiesLocalPoseWhileThePlayerIsSwitchedOff) {
    Load(Players(1));
    auto* player = world.Find("Player0");
    auto& probe = player->AddComponent<EnableCounter>();
    GameObject& parent = world.Create("Parent");
    // With the parent at x = 100 turned by 90 degrees, the spot's world pose is (103, 2, -1) with
    // a yaw of 120, far from its local (1, 2, 3) and 30.
    parent.GetTransform().SetPosition({100, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    GameObject& spot = world.Create("Spot");
    spot.GetTransform().SetParent(&parent.GetTransform(), false);
    spot.GetTransform().SetLocalPosition({1, 2, 3});
    spot.GetTransform().SetLocalEulerAngles({0, 30, 0});
    // Adding the probe to an active object may already have counted one enable, so the later count
    // is compared with this value.
    const int enables = probe.enables;
    SceneHandler::Instance()->SetCurrentPlayerPos(&spot.GetTransform());
    EXPECT_EQ(probe.disables, 1);
    EXPECT_EQ(probe.enables, enables + 1);
    EXPECT_TRUE(player->ActiveSelf());
    // Local values, not the world pose of the spot.
    EXPECT_NEAR(glm::length(player->GetTransform().LocalPosition() - Vector3{1, 2, 3}), 0.0f, 1e-4);
    EXPECT_NEAR(player->GetTransform().LocalEulerAngles().y, 30.0f, 1e-3);
    // A null spot must do nothing at all: no further switching off, and the pose from before
    // stays.
    SceneHandler::Instance()->SetCurrentPlayerPos(nullptr);
    EXPECT_EQ(probe.disables, 1);
    EXPECT_NEAR(player->GetTransform().LocalPosition().z, 3.0f, 1e-4);
}

TEST_F(LevelStartTest, SingletonRegistrationRules) {
    Load(Players(1));
    auto* firstSwitch = SwitchPlayers::Instance();
    auto* firstGm = GameManager::Instance();
    // Loaded additively so that the first scene's managers are still alive when the second set is
    // created; a replacing load could not tell the two rules apart.
    world.runtime().Scenes().LoadSceneFromJson(Players(1), "Second", LoadSceneMode::Additive);
    EXPECT_EQ(SwitchPlayers::Instance(), firstSwitch);  // first live one stays
    EXPECT_NE(GameManager::Instance(), firstGm);        // last created overwrites
}

TEST_F(LevelStartTest, SceneDataHandlerSurvivesLoadsAndLaterCopiesGo) {
    json doc = {{"objects", {{{"id", "table"}, {"components", {{{"type", "SceneDataHandler"}, {"scenesData", {{{"SceneName", "House"}}, {{"SceneName", "Gameplay"}}}}}}}}}}};
    Load(doc);
    auto* first = SceneDataHandler::Instance();
    ASSERT_TRUE(first);
    // The document brings a second handler. The frame that follows lets its removal finish, and
    // the first must be the one left, which also keeps the pointer valid.
    world.LoadJson(doc, "Again");
    world.Step();
    EXPECT_EQ(SceneDataHandler::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<SceneDataHandler>().size(), 1u);
    EXPECT_EQ(first->SceneNameFor(1).value(), "Gameplay");
    // The table has two entries, so index 2 is just past its end and must give an empty optional.
    EXPECT_FALSE(first->SceneNameFor(2).has_value());
}

}  // namespace
}  // namespace engine::testing
