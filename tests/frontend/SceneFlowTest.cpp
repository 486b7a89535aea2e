/*
 * Drives the front end's scene changes on a tiny content folder and checks them through the active
 * scene, the preferences, the trace and the log. Set-up registers the types and writes scenes and
 * the build list first, then builds a world on that folder. Tests usually start a scene and call
 * its components' methods directly, with no pointer input, then step frames until the expected
 * scene is active. Loads requested by the screens finish over later frames, so what is checked
 * before any step must have happened inside the call itself.
 */
#include <gtest/gtest.h>

#include "ads/AddIds.h"

#include "ads/AdsTypes.h"
#include "app/Types.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Application.h"
#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "frontend/LevelSelection.h"
#include "frontend/Loading_Manager.h"
#include "frontend/MainMenu_.h"
#include "frontend/Resources_Loader.h"
#include "gameplay/UIManager.h"
#include "tests/common/World.h"
#include "tests/frontend/FlowContent.h"

namespace engine::testing {
namespace {

using nlohmann::json;

json LoaderObject() {
    // The panel starts inactive, so a test that finds it active knows a load showed it. In these
    // brace lists, entries that are all pairs led by a string become an object, while json::array
    // forces an array.
    return json::array({{{"id", "loader"}, {"name", "Loader"}, {"components", {{{"type", "Loading_Manager"}, {"Loading_Panel", "panel"}}}}},
                        {{"id", "panel"}, {"name", "LoadingPanel"}, {"parent", "loader"}, {"active", false}}});
}

// Takes the list by value and appends to that copy. The loader and panel ids are fixed, so wrap a
// scene's list only once.
json WithLoader(json objects) {
    for (auto& o : LoaderObject()) objects.push_back(o);
    return objects;
}

// Start-up resource, splash, menu, level selection with two level buttons and three levels.
struct SceneFlowTest : ::testing::Test {
    // Declared before the world, so the world is destroyed first and this object outlives it.
    FlowContent content;
    std::unique_ptr<World> world;

    void SetUp() override {
        RegisterAllTypes();
        RegisterAdsTypes();
        // The start-up resource carries the level table. Its three entries, indices 0 to 2, decide
        // where Next ends: after index 2 there is no further level.
        content.Resource("Tallowby", {{"objects",
                                       {{{"id", "root"}, {"name", "Tallowby"},
                                         {"components", {{{"type", "DontDestroyResources_"}},
                                                         {{"type", "SceneDataHandler"}, {"scenesData", {{{"SceneName", "Level0"}}, {{"SceneName", "Level1"}}, {{"SceneName", "Level2"}}}}},
                                                         {{"type", "VexAnalytics"}}}}}}}});
        content.Scene("Splash", json::array({{{"id", "s"}, {"name", "Splash"}, {"components", {{{"type", "Splash_"}}}}}}));
        // The icon pair lists "on" first, and only "off" starts inactive, which matches a menu
        // that opens with sound on.
        content.Scene("MainMenu", WithLoader(json::array({{{"id", "menu"}, {"name", "Menu"}, {"components", {{{"type", "MainMenu_"}, {"soundOnOff", {"on", "off"}}}}}},
                                                          {{"id", "on"}, {"name", "SoundOn"}, {"parent", "menu"}},
                                                          {{"id", "off"}, {"name", "SoundOff"}, {"parent", "menu"}, {"active", false}}})));
        // Both buttons start disabled, so an enabled one was enabled by the selection screen. The
        // list begins at the second level: entry 0 is Level2Button, which an unlocked value of 1
        // opens.
        content.Scene("House", WithLoader(json::array({{{"id", "sel"}, {"name", "Selection"}, {"components", {{{"type", "LevelSelection"}, {"levels", {"b1", "b2"}}}}}},
                                                       {{"id", "b1"}, {"name", "Level2Button"}, {"components", {{{"type", "Button"}, {"interactable", false}}}}},
                                                       {{"id", "b2"}, {"name", "Level3Button"}, {"components", {{{"type", "Button"}, {"interactable", false}}}}}})));
        for (std::string level : {"Level0", "Level1", "Level2", "Gameplay"})
            content.Scene(level, WithLoader(json::array({{{"id", "m"}, {"name", level + "Marker"}}, {{"id", "ui"}, {"name", "UI"}, {"components", {{{"type", "UIManager"}}}}}})));
        // Gameplay has a scene file but is not in this list; the selection screen's Next is still
        // expected to reach it.
        content.Build({"Splash", "MainMenu", "House", "Level0", "Level1", "Level2"});
        WorldOptions options;
        options.contentDir = content.Path();
        world = std::make_unique<World>(options);
        InstallPlatform(world->runtime(), {world->DataDir(), true});
    }

    Runtime& rt() { return world->runtime(); }
    std::string Active() { return rt().Scenes().ActiveScene().Name(); }
    // May be called again within one run: the loader then returns null, which is ignored here. The
    // single step gives the new scene a frame before a test uses it.
    void Start(const std::string& scene) {
        Resources_Loader::Execute();
        rt().Scenes().LoadSceneNow(scene);
        world->Step();
    }
    // Frames until the active scene is `name` (at most `seconds`).
    bool ReachScene(const std::string& name, double seconds = 2) {
        // Looks before stepping, so a scene that is already active returns true without a frame
        // passing. The check after the loop covers the last step.
        for (double t = 0; t < seconds; t += world->dt()) {
            if (Active() == name) return true;
            world->Step();
        }
        return Active() == name;
    }
    std::vector<std::string> Analytics() {
        std::vector<std::string> out;
        for (auto& r : rt().GetTrace().OfKind("analytics")) out.push_back(r["event"].get<std::string>());
        return out;
    }
    int Loads(const std::string& scene) {
        int n = 0;
        // Each comparison adds 0 or 1. Direct loads through LoadSceneNow count as well as those
        // the screens ask for.
        for (auto& r : rt().GetTrace().OfKind("scene_load")) n += r["scene"] == scene;
        return n;
    }
    int LogCount(const std::string& message) {
        int n = 0;
        // Matches the whole message, so "Unlocked 1" does not also count "Unlocked 10".
        for (auto& e : rt().GetLog().Entries()) n += e.message == message;
        return n;
    }
    template <class T>
    T& The(const std::string& name) {
        // The object must exist and hold a T, since both results are dereferenced without a check.
        return *world->Find(name)->GetComponent<T>();
    }
};

TEST_F(SceneFlowTest, StartUpResourceOnceThenSplashWaitsTenSecondsForTheMenu) {
    ASSERT_NE(Resources_Loader::Execute(), nullptr);
    EXPECT_EQ(Resources_Loader::Execute(), nullptr);  // once per run
    rt().Scenes().LoadSceneNow("Splash");
    world->Step();
    ASSERT_NE(world->Find("Tallowby"), nullptr);  // survived the first scene load
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
    world->Advance(9.9);
    EXPECT_EQ(Active(), "Splash");
    Time::SetTimeScale(0);  // the splash waits on game time
    // On real time the wait would be over here, at 9.9 + 2 = 11.9 seconds. Still seeing the splash
    // shows that the frozen time does not count.
    world->Advance(2);
    EXPECT_EQ(Active(), "Splash");
    Time::SetTimeScale(1);
    ASSERT_TRUE(ReachScene("MainMenu", 0.5));
    // Compares the whole list, so the splash must send no event and the menu exactly one.
    EXPECT_EQ(Analytics(), std::vector<std::string>{"InMainMenu"});
    // A restart of the app creates it again.
    world->Restart();
    EXPECT_NE(Resources_Loader::Execute(), nullptr);
}

TEST_F(SceneFlowTest, LoadingManagerUndoesPauseShowsPanelAndIgnoresASecondCall) {
    Start("MainMenu");
    Time::SetTimeScale(0);
    The<MainMenu_>("Menu").Play();
    // No frame has run since Play, so the call itself must restore the time scale and show the
    // panel.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(world->Find("LoadingPanel")->ActiveSelf());
    Loading_Manager::Instance()->Load_Scene("Level1");  // a second tap while loading: ignored
    ASSERT_TRUE(ReachScene("House"));
    // Gives a wrongly queued Level1 load a second to show up before the scene is checked again.
    world->Advance(1);
    EXPECT_EQ(Active(), "House");
    EXPECT_EQ(LogCount("Load_Scene(Level1) ignored: a scene is already loading"), 1);
}

TEST_F(SceneFlowTest, RefusedLoadHidesThePanelAndTheNextLoadWorks) {
    Start("MainMenu");
    Loading_Manager::Instance()->Load_Scene("NoSuchScene");
    world->Step(3);
    EXPECT_FALSE(world->Find("LoadingPanel")->ActiveSelf());
    EXPECT_EQ(Active(), "MainMenu");
    // This also proves that the refusal cleared the loading state; otherwise the call would be
    // ignored like a second tap.
    Loading_Manager::Instance()->Load_Scene("House");
    EXPECT_TRUE(ReachScene("House"));
}

TEST_F(SceneFlowTest, LevelButtonsFollowTheFrontier) {
    struct Case {
        int unlocked;
        bool level2, level3;
    };
    // The value 5 is beyond the two buttons and must simply enable both.
    for (Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}, Case{5, true, true}}) {
        SCOPED_TRACE(c.unlocked);
        // Set before the scene loads, because the buttons are expected to be right after Start's
        // single step.
        PlayerPrefs::SetInt("UnlockedLevel", c.unlocked);
        Start("House");
        EXPECT_EQ(The<Button>("Level2Button").interactable, c.level2);
        EXPECT_EQ(The<Button>("Level3Button").interactable, c.level3);
        EXPECT_EQ(LogCount("Unlocked " + std::to_string(c.unlocked)), 1);
        EXPECT_EQ(Analytics().back(), "InLevelSelection");
        world->Restart();
    }
}

TEST_F(SceneFlowTest, SelectLevelStoresTheIndexAndLoadsItsScene) {
    Start("House");
    // The index counts from 0, so 2 is the third level. A direct call bypasses the button, whose
    // disabled state plays no part.
    The<LevelSelection>("Selection").SelectLevel(2);
    EXPECT_EQ(PlayerPrefs::GetInt("Activity"), 2);
    EXPECT_TRUE(ReachScene("Level2"));
    // The interstitial request found no ad facade in this content.
    EXPECT_GE(LogCount("No Analytics"), 1);
}

TEST_F(SceneFlowTest, SelectionNextAndBack) {
    Start("House");
    auto& selection = The<LevelSelection>("Selection");
    selection.currentActivityIndex = 1;
    selection.Next();
    EXPECT_EQ(PlayerPrefs::GetInt("Activity"), 1);
    EXPECT_TRUE(ReachScene("Gameplay"));
    rt().Scenes().LoadSceneNow("House");
    world->Step();
    // Fetched again because the reload made a new Selection; the earlier reference belongs to the
    // scene that was left.
    The<LevelSelection>("Selection").Back();
    EXPECT_TRUE(ReachScene("MainMenu"));
}

TEST_F(SceneFlowTest, SoundToggleFlipsPauseAndTheShownIcon) {
    Start("MainMenu");
    auto& menu = The<MainMenu_>("Menu");
    menu.SoundOnOff();
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_FALSE(world->Find("SoundOn")->ActiveSelf());
    EXPECT_TRUE(world->Find("SoundOff")->ActiveSelf());
    menu.SoundOnOff();
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(world->Find("SoundOn")->ActiveSelf());
    EXPECT_FALSE(world->Find("SoundOff")->ActiveSelf());
    // Not stored: a new menu starts with sound on.
    rt().Scenes().LoadSceneNow("MainMenu");
    // The menu is looked up anew, since the old reference points into the scene just replaced.
    EXPECT_FALSE(The<MainMenu_>("Menu").soundPauseToggle);
}

TEST_F(SceneFlowTest, MenuLinksOpenTheirPages) {
    Start("MainMenu");
    auto& menu = The<MainMenu_>("Menu");
    menu.RateUs();
    menu.MoreGames();
    menu.Privacy();
    auto opened = rt().GetTrace().OfKind("url_open");
    // An assertion rather than an expectation, because the lines below index three entries.
    ASSERT_EQ(opened.size(), 3u);
    // The trace keeps the whole address, query included.
    EXPECT_EQ(opened[0]["url"], "https://play.google.com/store/apps/details?id=" + AddIds::Get().Package);
    EXPECT_EQ(opened[1]["url"], "https://play.google.com/store/apps/dev?id=tallowby");
    EXPECT_EQ(opened[2]["url"], "https://tallowby.example.org/privacy");
}

TEST_F(SceneFlowTest, ThrowingAnalyticsSinkLeavesTheMenuWorking) {
    // Every analytics line the sink writes throws out of the log.
    rt().GetLog().SetListener([](const LogEntry& e) {
        // Throws for this one message only, so the fallback line "No Analytics" can still be
        // logged and counted.
        if (e.message == "InMainMenu") throw std::runtime_error("sink down");
    });
    Start("MainMenu");
    EXPECT_EQ(LogCount("No Analytics"), 1);
    The<MainMenu_>("Menu").Play();
    EXPECT_TRUE(ReachScene("House"));
}

TEST_F(SceneFlowTest, NextPlaysTheFollowingLevelAndRestartTheSameOne) {
    Start("Level0");
    UIManager::Instance()->Next();
    EXPECT_EQ(PlayerPrefs::GetInt("Activity"), 1);
    ASSERT_TRUE(ReachScene("Level1"));
    // Restart tapped twice: one load.
    UIManager::Instance()->Restart();
    UIManager::Instance()->Restart();
    // ReachScene would return at once here, as Level1 is already active, so a fixed second is run
    // instead.
    world->Advance(1);
    EXPECT_EQ(Active(), "Level1");
    // One load from Next and one from the first Restart; a second Restart that got through would
    // make it 3.
    EXPECT_EQ(Loads("Level1"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Activity"), 1);
    // Past the last level of the table, Next goes to the main menu.
    PlayerPrefs::SetInt("Activity", 2);
    // Index 2 is the last of three entries, so there is no level 3 to play, and the stored index
    // must stay at 2.
    UIManager::Instance()->Next();
    EXPECT_TRUE(ReachScene("MainMenu"));
    EXPECT_EQ(PlayerPrefs::GetInt("Activity"), 2);
}

// A second tap while the first choice loads changes neither the stored level nor the scene.
TEST_F(SceneFlowTest, ASecondLevelChoiceWhileLoadingKeepsTheFirst) {
    struct Case {
        const char* name;
        const char* start;
        // A plain function pointer is enough because the lambdas capture nothing; they get the
        // fixture as an argument.
        void (*twice)(SceneFlowTest&);
    };
    for (Case c : {Case{"Next twice", "Level0", [](SceneFlowTest&) {
                            UIManager::Instance()->Next();
                            UIManager::Instance()->Next();
                        }},
                   Case{"two level buttons", "House", [](SceneFlowTest& t) {
                            t.The<LevelSelection>("Selection").SelectLevel(1);
                            t.The<LevelSelection>("Selection").SelectLevel(2);
                        }},
                   Case{"selection next, then a level button", "House", [](SceneFlowTest& t) {
                            auto& selection = t.The<LevelSelection>("Selection");
                            selection.currentActivityIndex = 1;
                            selection.SelectLevel(1);
                            selection.currentActivityIndex = 2;
                            // If this were not ignored, it would store 2 and head for Gameplay
                            // instead of Level1.
                            selection.Next();
                        }}}) {
        SCOPED_TRACE(c.name);
        // The previous case leaves 1 behind. Starting from 0 makes the final 1 the work of this
        // case's first choice.
        PlayerPrefs::SetInt("Activity", 0);
        Start(c.start);
        c.twice(*this);
        ASSERT_TRUE(ReachScene("Level1"));
        world->Advance(1);
        EXPECT_EQ(Active(), "Level1");
        EXPECT_EQ(PlayerPrefs::GetInt("Activity"), 1);
        world->Restart();
        InstallPlatform(world->runtime(), {world->DataDir(), true});
    }
}

TEST_F(SceneFlowTest, MainMenuFromAPausedLevelResumesTime) {
    Start("Level0");
    UIManager::Instance()->Pause();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    UIManager::Instance()->MainMenu();
    // Checked before any frame runs, so time resumes in the call, not on arrival in the menu.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(ReachScene("MainMenu"));
}

}  // namespace
}  // namespace engine::testing
