/*
 * Drives the gameplay HUD through its results, hints, panels, prompt and forwarded calls in a
 * small world built from JSON, then checks two separate components, a fill gauge and a
 * camera-facing label. The HUD tests share a fixture: SetUp registers the types and installs the
 * platform, Load builds the scene, and Step or Advance moves the game on. Preferences that choose
 * the mission or the frontier must be stored before Load. Outcomes are read from active flags,
 * component fields, preferences, the log and the trace, so the order of effects can be checked
 * too. After a Restart the platform has to be installed and the scene loaded again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsTypes.h"
#include "app/Types.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/Activity.h"
#include "gameplay/Filler_Img_Tween.h"
#include "gameplay/GameManager.h"
#include "gameplay/UI_LookAt.h"
#include "engine/render/Camera.h"
#include "gameplay/SceneHandler.h"
#include "gameplay/UIManager.h"
#include "persistence/DataManager.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

using nlohmann::json;

// A gameplay HUD with its result panels, controls, hint gauge and tool and info panels; one
// mission (level 0, and the stored level when given) with two hint markers.
json Level(int missionIndex = 0) {
    json o = json::array();
    auto add = [&](json obj) { o.push_back(std::move(obj)); };
    // In nlohmann's brace lists, a list whose items are all pairs beginning with a string becomes
    // an object, and other lists become arrays. The extra braces around a single component keep
    // "components" an array of one object; dropping them changes the shape of the data.
    add({{"id", "canvas"}, {"name", "Hud"}, {"components", {{{"type", "Canvas"}}}}});
    for (std::string p : {"Completed", "Failed", "Paused"}) add({{"id", p}, {"name", p + "Panel"}, {"parent", "canvas"}, {"active", false}});
    add({{"id", "controls"}, {"name", "Controls"}, {"parent", "canvas"}, {"components", {{{"type", "CanvasGroup"}}}}});
    add({{"id", "hintBtn"}, {"name", "HintButton"}, {"parent", "controls"}, {"components", {{{"type", "Button"}}}}});
    add({{"id", "eye"}, {"name", "EyeButton"}, {"parent", "controls"}, {"components", {{{"type", "Button"}}}}});
    // The click hides the tools panel, which gives the catch button a visible effect that the
    // SceneHandler test can check.
    add({{"id", "catch"}, {"name", "CatchButton"}, {"parent", "controls"},
         {"components", {{{"type", "Button"}, {"onClick", {{{"target", "tools"}, {"component", "GameObject"}, {"operation", "SetActive"}, {"arg", false}}}}}}}});
    add({{"id", "filler"}, {"name", "HintFiller"}, {"parent", "canvas"}, {"components", {{{"type", "Image"}}}}});
    add({{"id", "tools"}, {"name", "ToolsPanel"}, {"parent", "canvas"}});
    // The panel starts at x = -500, the same place as InfoOut, so it begins off its shown position
    // and slides toward InfoIn at x = 0.
    add({{"id", "info"}, {"name", "InfoPanel"}, {"parent", "canvas"}, {"transform", {{"position", {-500, 0, 0}}}}});
    add({{"id", "infoIn"}, {"name", "InfoIn"}, {"parent", "canvas"}, {"transform", {{"position", {0, 0, 0}}}}});
    add({{"id", "infoOut"}, {"name", "InfoOut"}, {"parent", "canvas"}, {"transform", {{"position", {-500, 0, 0}}}}});
    add({{"id", "infoBtn"}, {"name", "InfoButton"}, {"parent", "canvas"}, {"components", {{{"type", "Button"}}}}});
    add({{"id", "hand"}, {"name", "ToolsHand"}, {"parent", "canvas"}, {"active", false}});
    add({{"id", "prompt"}, {"name", "Prompt"}, {"parent", "canvas"}, {"active", false}, {"components", {{{"type", "Text"}}}}});
    add({{"id", "extra"}, {"name", "ExtraText"}, {"parent", "canvas"}, {"components", {{{"type", "Text"}}}}});
    add({{"id", "taskPanel"}, {"name", "HudTaskPanel"}, {"parent", "canvas"}});
    // The strings on the right are ids of the other objects, apart from the two prompt texts in
    // "str". A changed id has to be changed here as well.
    add({{"id", "ui"}, {"name", "UIManager"},
         {"components", {{{"type", "UIManager"}, {"completedPanel", "Completed"}, {"failedPanel", "Failed"}, {"pausedPanel", "Paused"},
                          {"controlGroup", "controls"}, {"hintBtn", "hintBtn"}, {"hintFiller", "filler"}, {"EyeVision", "eye"},
                          {"CatchActionBtn", "catch"}, {"tools_Panel", "tools"}, {"infoPanel", "info"}, {"info_Panel_In", "infoIn"},
                          {"info_Panel_Out", "infoOut"}, {"infoBtn", "infoBtn"}, {"tools_Hand", "hand"}, {"promptText", "prompt"},
                          {"str", {"Quiet now", "Watch the stairs"}}, {"extraDescriptionText", "extra"}, {"taskPanel", "taskPanel"}}}}});
    // There is just one entry, so a stored "Activity" other than missionIndex selects no mission.
    // Tests that want a running mission must keep the two equal.
    add({{"id", "missions"}, {"components", {{{"type", "ActivityManager"}, {"activityData", {{{"activityIndex", missionIndex}, {"activity", "mission"}}}}}}}});
    add({{"id", "mission"}, {"name", "Mission"}, {"components", {{{"type", "Activity"}}, {{"type", "ShowHint"}, {"hint", {"h1", "h2"}}}}}});
    add({{"id", "h1"}, {"name", "Hint1"}, {"parent", "mission"}, {"active", false}});
    add({{"id", "h2"}, {"name", "Hint2"}, {"parent", "mission"}, {"active", false}});
    add({{"id", "managers"}, {"components", {{{"type", "GameManager"}}, {{"type", "SceneHandler"}}}}});
    add({{"id", "data"}, {"components", {{{"type", "DataManager"}}}}});
    add({{"id", "analytics"}, {"components", {{{"type", "VexAnalytics"}}}}});
    return {{"objects", o}};
}

struct UIManagerTest : ::testing::Test {
    World world{WorldOptions{.sqlitePrefs = true}};
    void SetUp() override {
        RegisterAllTypes();
        RegisterAdsTypes();
        // Installed on the runtime of the moment, so tests that call Restart repeat this line
        // before loading.
        InstallPlatform(world.runtime(), {world.DataDir(), true});
    }
    void Load(int missionIndex = 0) {
        world.LoadJson(Level(missionIndex), "Level");
        world.Step();
    }
    // Looks the manager up at each call, so it follows the scene across a Restart. It dereferences
    // the instance, so Load has to come first.
    UIManager& Ui() { return *UIManager::Instance(); }
    // Reads the object's own active flag and ignores its parents. The name must exist in the
    // scene, since the result of Find is dereferenced.
    bool Shown(const std::string& name) { return world.Find(name)->ActiveSelf(); }
    // Returns the names of the traced analytics events in the order they were recorded, which lets
    // tests check sequence as well as presence.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (auto& r : world.runtime().GetTrace().OfKind("analytics")) out.push_back(r["event"].get<std::string>());
        return out;
    }
    // Counts entries whose whole message is equal; a longer message containing the text does not
    // count.
    int LogCount(const std::string& message) {
        int n = 0;
        for (auto& e : world.runtime().GetLog().Entries()) n += e.message == message;
        return n;
    }
    // Both the object and the component must exist, as neither pointer is checked.
    template <class T>
    T& The(const std::string& name) {
        return *world.Find(name)->GetComponent<T>();
    }
};

TEST_F(UIManagerTest, FrontierMovesOnlyWhenTheFrontierLevelIsCompletedOrSkipped) {
    struct Case {
        int activity, unlocked;
        bool skip;
        int after;
        const char* event;
    };
    // Completing level 2 with the frontier at 2 raises it to 3. Replaying level 2 with the
    // frontier at 5 leaves 5, and finishing level 3 while the frontier is 2 leaves 2, so a level
    // ahead of the frontier unlocks nothing. The skip cases follow the same rule: 0 at 0 gives 1,
    // 1 at 4 stays 4.
    for (Case c : {Case{2, 2, false, 3, "Level2Completed"}, Case{2, 5, false, 5, "Level2Completed"}, Case{0, 1, false, 1, "Level0Completed"},
                   Case{3, 2, false, 2, "Level3Completed"}, Case{0, 0, true, 1, "Level0Skipped"}, Case{1, 4, true, 4, "Level1Skipped"}}) {
        SCOPED_TRACE(c.event);
        // Both preferences are written before Load because the mission and its started event are
        // chosen while the scene comes up.
        PlayerPrefs::SetInt("Activity", c.activity);
        PlayerPrefs::SetInt("UnlockedLevel", c.unlocked);
        Load(c.activity);
        if (c.skip)
            Ui().SkipLevel();
        else
            Ui().ActivityCompleted(0);
        world.Step();
        EXPECT_TRUE(Shown("CompletedPanel"));
        EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), c.after);
        // The unlock message must appear once when the frontier moved, such as "Unlocked 3" for
        // the first case, and not at all when it stayed.
        EXPECT_EQ(LogCount("Unlocked " + std::to_string(c.after)), c.after != c.unlocked ? 1 : 0);
        auto events = Events();
        // Stops the test here on a wrong count, so the indexing below stays in range.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0], "Level" + std::to_string(c.activity) + "Started");
        EXPECT_EQ(events[1], c.event);
        // Each case expects exactly two events, so it needs a fresh runtime without the records of
        // the case before.
        world.Restart();
        InstallPlatform(world.runtime(), {world.DataDir(), true});
    }
}

TEST_F(UIManagerTest, AMissionCompletedAfterAFailureRunsNoneOfItsCompletionReactions) {
    Load();
    auto& mission = The<Activity>("Mission");
    int reactions = 0;
    mission.activityCompleted.AddListener([&] { ++reactions; });
    mission.ActivityFailed();
    world.Step();
    mission.ActivityCompleted(0);
    // The extra second leaves room for a reaction that would arrive late rather than at the call.
    world.Advance(1);
    EXPECT_EQ(reactions, 0);
    EXPECT_TRUE(Shown("FailedPanel"));
    EXPECT_FALSE(Shown("CompletedPanel"));
    EXPECT_EQ(Events().back(), "Level0Failed");
}

TEST_F(UIManagerTest, CompletionWaitsGameTimeAndFadesTheControls) {
    Load();
    auto& mission = The<Activity>("Mission");
    // The wait is 2 game seconds. One passes before the pause, the 5 paused seconds add nothing,
    // 0.9 brings it to 1.9 with the panel still hidden, and 0.2 more reaches 2.1, when it shows.
    mission.ActivityCompleted(2);
    world.Advance(1);
    Ui().Pause();
    EXPECT_TRUE(Shown("PausedPanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    world.Advance(5);  // paused: the wait stands still
    EXPECT_FALSE(Shown("CompletedPanel"));
    Ui().Resume();
    EXPECT_FALSE(Shown("PausedPanel"));
    world.Advance(0.9);
    EXPECT_FALSE(Shown("CompletedPanel"));
    world.Advance(0.2);
    EXPECT_TRUE(Shown("CompletedPanel"));
    auto& controls = The<CanvasGroup>("Controls");
    // The controls stop taking input as soon as the result shows, while their alpha reaches 0 only
    // later, within the next 0.6 seconds.
    EXPECT_FALSE(controls.interactable);
    world.Advance(0.6);
    EXPECT_NEAR(controls.alpha, 0.0f, 1e-4);
    EXPECT_EQ(Events().back(), "Level0Completed");
}

// Waits one second of real time; stands for the ad layer's real-time delays.
struct RealTimeProbe : Behaviour {
    bool done = false;
    // The wait begins at the probe's Start, not when the component is added.
    void Start() override { StartSequence(Run()); }
    Sequence Run() {
        co_await WaitRealtime(1.0);
        done = true;
    }
};

TEST_F(UIManagerTest, PauseStallsEveryGameTimeDelayWhileRealTimeGoesOn) {
    Load();
    Ui().CompleteWithWait(1);
    Ui().ShowHint();
    Ui().PromptText();
    Ui().Tools_Panel_Tween();
    Ui().Pause();
    // Created after Pause, so its whole wait runs with the time scale at 0.
    auto& probe = world.Create("Probe").AddComponent<RealTimeProbe>();
    // 15 seconds is longer than every delay started above, the longest being the hint's ten.
    // Anything that counted real time would have finished by now.
    world.Advance(15);
    EXPECT_TRUE(probe.done);
    EXPECT_FALSE(Shown("CompletedPanel"));
    EXPECT_TRUE(Shown("Hint1"));
    EXPECT_TRUE(Shown("Prompt"));
    EXPECT_TRUE(Shown("ToolsPanel"));
    Ui().Resume();
    // Eleven game seconds outlast the ten of the hint, so all four effects must be over.
    world.Advance(11);
    EXPECT_TRUE(Shown("CompletedPanel"));
    EXPECT_FALSE(Shown("Hint1"));
    EXPECT_FALSE(Shown("Prompt"));
    EXPECT_FALSE(Shown("ToolsPanel"));
}

TEST_F(UIManagerTest, FirstResultDecidesTheLevel) {
    PlayerPrefs::SetInt("UnlockedLevel", 0);
    Load();
    // The failure arrives through the mission, while the later completion and skip go straight to
    // the HUD. The HUD itself therefore has to remember that the level is decided.
    The<Activity>("Mission").ActivityFailed();
    EXPECT_TRUE(Shown("FailedPanel"));
    EXPECT_FALSE(The<CanvasGroup>("Controls").interactable);
    // The last task ends after the failure, then a skip: both ignored.
    Ui().ActivityCompleted(0);
    Ui().SkipLevel();
    world.Advance(1);
    EXPECT_FALSE(Shown("CompletedPanel"));
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), 0);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Level0Started", "Level0Failed"}));
    // The ignored skip must not pay its reward either.
    EXPECT_EQ(DataManager::Instance()->Data->Cash, 0);
}

TEST_F(UIManagerTest, SkipCreditsTheRewardOnceAndSavesIt) {
    Load();
    Ui().SkipLevel();
    // The second skip finds the level already decided, so cash ends at 500 and not 1000, and the
    // rewarded request is made once.
    Ui().SkipLevel();
    EXPECT_EQ(DataManager::Instance()->Data->Cash, 500);
    EXPECT_EQ(LogCount("No Analytics"), 1);  // the rewarded request found no ad facade
    // The next scene's data manager reads the file again.
    world.Restart();
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    Load();
    // The value now comes from a new data manager in a new runtime, so it proves the reward
    // reached the save file and not just memory.
    EXPECT_EQ(DataManager::Instance()->Data->Cash, 500);
}

// Cash stops at 2^31 - 1 instead of wrapping to a negative sum.
TEST_F(UIManagerTest, TheSkipRewardSaturatesCash) {
    Load();
    // The starting cash is 2147483547. Adding 500 would give 2147484047, which is 400 above the
    // largest 32-bit signed value, so the sum has to stop at the limit.
    DataManager::Instance()->Data->Cash = 2147483647 - 100;
    Ui().SkipLevel();
    EXPECT_EQ(DataManager::Instance()->Data->Cash, 2147483647);
}

// A run killed between the two writes of a skip must not keep the +500 with the frontier where
// it was: "UnlockedLevel" is written before the save file.
TEST_F(UIManagerTest, ASkipRaisesTheFrontierBeforeItSavesTheReward) {
    Load();
    // Remembers where the trace stood, so that writes made while loading are not taken for those
    // of the skip.
    const std::size_t from = world.runtime().GetTrace().Captured().size();
    Ui().SkipLevel();
    const auto& records = world.runtime().GetTrace().Captured();
    // -1 stands for not found. The two assertions after the loop are needed because a missing
    // frontier record would otherwise pass the final comparison, -1 being less than any index.
    std::ptrdiff_t frontier = -1, save = -1;
    for (std::size_t i = from; i < records.size(); ++i) {
        const auto kind = records[i].value("kind", "");
        // Only the first match of each kind is kept, so later writes cannot change the order being
        // compared.
        if (frontier < 0 && kind == "pref" && records[i].value("key", "") == "UnlockedLevel") frontier = static_cast<std::ptrdiff_t>(i);
        if (save < 0 && kind == "save_write") save = static_cast<std::ptrdiff_t>(i);
    }
    ASSERT_GE(frontier, 0);
    ASSERT_GE(save, 0);
    EXPECT_LT(frontier, save);
}

TEST_F(UIManagerTest, HintShowsTheMissionsMarkersForTenSeconds) {
    Load();
    auto& button = The<Button>("HintButton");
    Ui().ShowHint();
    EXPECT_TRUE(Shown("Hint1"));
    EXPECT_TRUE(Shown("Hint2"));
    EXPECT_FALSE(button.interactable);
    // Halfway through, the gauge must be strictly between empty and full, which shows that it
    // moves gradually. The next 5.1 seconds bring the total to 10.1, just past the end, where the
    // markers go, the button unlocks and the gauge is full.
    world.Advance(5);
    float fill = The<Image>("HintFiller").fillAmount;
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
    world.Advance(5.1);
    EXPECT_FALSE(Shown("Hint1"));
    EXPECT_TRUE(button.interactable);
    EXPECT_FLOAT_EQ(The<Image>("HintFiller").fillAmount, 1.0f);
}

TEST_F(UIManagerTest, HintWithoutACurrentMissionDoesNothing) {
    PlayerPrefs::SetInt("Activity", 7);  // no mission answers to it
    // Loads the default mission, index 0, which does not match the stored 7.
    Load();
    Ui().ShowHint();
    EXPECT_TRUE(The<Button>("HintButton").interactable);
    EXPECT_FALSE(Shown("Hint1"));
}

TEST_F(UIManagerTest, ToolPanelClosesFirstAndHidesAtTheEndOfItsScaleDown) {
    Load();
    Transform& panel = world.Find("ToolsPanel")->GetTransform();
    Ui().Tools_Panel_Tween();
    // The status changes at the call, while the object stays active until the animation ends. Code
    // that asks for the logical state must read this flag and not the active flag.
    EXPECT_FALSE(Ui().toolPanelStatus);
    world.Advance(0.5);
    EXPECT_TRUE(Shown("ToolsPanel"));
    // At 0.5 seconds the panel is still active; at 0.8 it is hidden and turned by 90 degrees. The
    // second call runs the way back to full scale and no rotation.
    world.Advance(0.3);
    EXPECT_FALSE(Shown("ToolsPanel"));
    EXPECT_NEAR(panel.LocalEulerAngles().z, 90.0f, 0.1f);
    Ui().Tools_Panel_Tween();
    world.Advance(0.8);
    EXPECT_TRUE(Shown("ToolsPanel"));
    EXPECT_NEAR(panel.LocalScale().x, 1.0f, 1e-3);
    EXPECT_NEAR(panel.LocalEulerAngles().z, 0.0f, 0.1f);
}

TEST_F(UIManagerTest, InfoPanelSlidesInForThreeAndAHalfSeconds) {
    Load();
    Transform& panel = world.Find("InfoPanel")->GetTransform();
    const float in = world.Find("InfoIn")->GetTransform().Position().x;
    const float out = world.Find("InfoOut")->GetTransform().Position().x;
    // Without a real distance between the two places, the position checks below could not tell an
    // open panel from a closed one.
    ASSERT_GT(in, out);
    Ui().Info_Panel_Tween();
    EXPECT_TRUE(Shown("ToolsHand"));
    EXPECT_FALSE(Shown("InfoButton"));
    // Checkpoints fall at 0.4, 3.8 and 4.3 seconds after the call: arrived, still in place, and
    // back out. The hand is shown and the info button hidden for the whole visit, and both are
    // restored at its end.
    world.Advance(0.4);
    EXPECT_NEAR(panel.Position().x, in, 1e-3);
    world.Advance(3.4);
    EXPECT_NEAR(panel.Position().x, in, 1e-3);
    world.Advance(0.5);
    EXPECT_NEAR(panel.Position().x, out, 1e-3);
    EXPECT_FALSE(Shown("ToolsHand"));
    EXPECT_TRUE(Shown("InfoButton"));
}

TEST_F(UIManagerTest, PromptPopsUpOneOfItsTextsAndGoes) {
    Load();
    Ui().PromptText();
    EXPECT_TRUE(Shown("Prompt"));
    const std::string text = The<Text>("Prompt").text;
    // The choice between the two texts is left open, so either one is accepted.
    EXPECT_TRUE(text == "Quiet now" || text == "Watch the stairs") << text;
    world.Advance(0.4);
    EXPECT_NEAR(world.Find("Prompt")->GetTransform().LocalScale().x, 1.0f, 1e-3);
    world.Advance(2.4);
    EXPECT_FALSE(Shown("Prompt"));
}

// Sampled frame by frame, the notice is never drawn as a speck: whenever it is on the screen it is
// at least half its size, it comes and goes faintly, and it is whole and opaque while it holds.
TEST_F(UIManagerTest, PromptStaysReadableThroughItsWholeAnimation) {
    Load();
    Transform& t = world.Find("Prompt")->GetTransform();
    Text& text = The<Text>("Prompt");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first" : "called again while it shrinks");
        // Only the first round starts the prompt here. The second was already started by the call
        // that cut the first one short, so its clock also begins at 0.
        if (round == 0) Ui().PromptText();
        // The alphas start at -1, meaning no frame sampled yet, and smallest starts well above any
        // expected scale so that the first sample replaces it.
        float firstAlpha = -1, lastAlpha = -1, smallest = 10;
        int frames = 0;
        // The limit of 3.2 seconds exceeds the prompt's roughly 2.7, so the second round ends
        // because the prompt hides and not because the loop runs out.
        for (double at = 0; at < 3.2 && Shown("Prompt"); at += 1.0 / 60) {
            world.Advance(1.0 / 60);
            // The prompt can hide during the advance just made. Leaving here keeps the hidden
            // state out of the samples, as only frames that are on screen count.
            if (!Shown("Prompt")) break;
            ++frames;
            smallest = std::min({smallest, t.LocalScale().x, t.LocalScale().y});
            if (firstAlpha < 0) firstAlpha = text.color.a;
            lastAlpha = text.color.a;
            // From 0.5 to 2.2 seconds the prompt holds, clear of the growing and shrinking at
            // either end.
            if (at > 0.5 && at < 2.2) {
                EXPECT_NEAR(t.LocalScale().x, 1.0f, 1e-3) << at;
                EXPECT_NEAR(text.color.a, 1.0f, 1e-3) << at;
            }
            // The second round is cut short in its shrink by the next pop-up.
            if (round == 0 && at > 2.5) {
                Ui().PromptText();
                break;
            }
        }
        EXPECT_GE(smallest, 0.5f);
        EXPECT_LT(firstAlpha, 0.5f);
        // The fade-out, the hiding and the length are checked only for the round that runs to its
        // end. About 162 frames at 60 per second make 2.7 seconds, so a restart that kept the old
        // timer running would hide the prompt too early and fail here.
        if (round == 1) {
            EXPECT_LT(lastAlpha, 0.5f);
            EXPECT_FALSE(Shown("Prompt"));
            EXPECT_NEAR(frames / 60.0, 2.7, 0.1);
        }
    }
}

TEST_F(UIManagerTest, SceneHandlerForwardsToTheHud) {
    Load();
    auto& handler = *SceneHandler::Instance();
    handler.HintBtnStatus(false);
    EXPECT_FALSE(Shown("HintButton"));
    handler.TaskPanelStatus(false);
    EXPECT_FALSE(Shown("HudTaskPanel"));
    handler.Info_Panel_Status(false);
    EXPECT_FALSE(Shown("InfoPanel"));
    handler.Tools_Hand(true);
    EXPECT_TRUE(Shown("ToolsHand"));
    handler.Extra_Task_Detail("Open the safe");
    EXPECT_EQ(The<Text>("ExtraText").text, "Open the safe");
    handler.ActivateAutoDeactivatePickUpScript();  // the catch button hides the tool panel
    EXPECT_FALSE(Shown("ToolsPanel"));
    handler.RewardedAd();
    // The scene has no ad component, so the request ends in one log line.
    EXPECT_EQ(LogCount("No Ads"), 1);
}

TEST_F(UIManagerTest, EyeVisionButtonIsLockedWhileTheEffectRuns) {
    Load();
    auto& eye = The<Button>("EyeButton");
    // The lock is set within this call. It still holds after 2.9 seconds and is gone after 3.1,
    // which puts the effect's length at about three seconds.
    GameManager::Instance()->SetRenderer(1);
    EXPECT_FALSE(eye.interactable);
    world.Advance(2.9);
    EXPECT_FALSE(eye.interactable);
    world.Advance(0.2);
    EXPECT_TRUE(eye.interactable);
}

TEST_F(UIManagerTest, ThrowingAnalyticsSinkLeavesTheResultFlowIntact) {
    // The listener must be in place before Load, because the started event is already logged while
    // the scene comes up. rfind with position 0 is a prefix test, so it throws only for messages
    // beginning with "Level" and lets "No Analytics" through to be counted.
    world.runtime().GetLog().SetListener([](const LogEntry& e) {
        if (e.message.rfind("Level", 0) == 0) throw std::runtime_error("sink down");
    });
    Load();
    Ui().ActivityCompleted(0);
    world.Step();
    EXPECT_TRUE(Shown("CompletedPanel"));
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockedLevel"), 1);
    EXPECT_EQ(LogCount("No Analytics"), 2);  // started and completed
}

// Counts the gauge's events.
struct GaugeEvents : Behaviour {
    int enabled = 0, firstFrame = 0, filled = 0;
    void Enabled() { ++enabled; }
    void FirstFrame() { ++firstFrame; }
    void Filled() { ++filled; }
};

TEST(FillerImgTween, FiresItsEventsAndFillsAfterTheDelay) {
    World world;
    RegisterAllTypes();
    // Registration has to come before LoadJson, which refers to the type and its operations by
    // these strings.
    ComponentRegistry::Global()
        .Register<GaugeEvents>("GaugeEvents")
        .Operation("Enabled", &GaugeEvents::Enabled)
        .Operation("FirstFrame", &GaugeEvents::FirstFrame)
        .Operation("Filled", &GaugeEvents::Filled);
    // Builds an event list with one call, aimed at the object with id "events". json::array states
    // the array explicitly instead of leaving it to the brace rules.
    auto on = [](const char* op) { return json::array({{{"target", "events"}, {"component", "GaugeEvents"}, {"operation", op}}}); };
    world.LoadJson(json{{"objects",
                         {{{"id", "canvas"}, {"components", {{{"type", "Canvas"}}}}},
                          {{"id", "events"}, {"name", "Events"}, {"components", {{{"type", "GaugeEvents"}}}}},
                          {{"id", "gauge"}, {"name", "Gauge"}, {"parent", "canvas"}, {"active", false},
                           {"components", {{{"type", "Image"}},
                                           {{"type", "Filler_Img_Tween"}, {"filler_Img", "gauge"}, {"fillDuration", 2.0}, {"EnabledEvent", on("Enabled")},
                                            {"FirstFrameEvent", on("FirstFrame")}, {"fillEndEvent", on("Filled")}}}}}}}});
    auto& events = *world.Find("Events")->GetComponent<GaugeEvents>();
    GameObject& gauge = *world.Find("Gauge");
    // The gauge is loaded inactive, so this is its first activation. The enabled event is raised
    // within the call, whereas the first-frame event needs a Step.
    gauge.SetActive(true);
    EXPECT_EQ(events.enabled, 1);
    world.Step();
    EXPECT_EQ(events.firstFrame, 1);
    gauge.GetComponent<Filler_Img_Tween>()->StartFiller();
    auto& image = *gauge.GetComponent<Image>();
    // With a fill duration of 2.0, the checkpoints at 0.15, 1.15 and 2.15 seconds find the gauge
    // almost empty, partly filled and full, and the end event raised once.
    world.Advance(0.15);
    EXPECT_LT(image.fillAmount, 0.1f);
    world.Advance(1.0);
    EXPECT_GT(image.fillAmount, 0.2f);
    EXPECT_LT(image.fillAmount, 1.0f);
    world.Advance(1.0);
    EXPECT_FLOAT_EQ(image.fillAmount, 1.0f);
    EXPECT_EQ(events.filled, 1);
    gauge.SetActive(false);
    // Activating again raises the enabled event a second time, but the first-frame event stays at
    // one even after another Step.
    gauge.SetActive(true);
    EXPECT_EQ(events.enabled, 2);
    world.Step();
    EXPECT_EQ(events.firstFrame, 1);
}

TEST(UILookAt, TakesTheMainCameraThenFacesIt) {
    World world;
    RegisterAllTypes();
    GameObject& camera = world.Create("Camera");
    camera.AddComponent<Camera>();
    camera.GetTransform().SetPosition({10, 0, 0});
    GameObject& label = world.Create("Label");
    auto& look = label.AddComponent<UI_LookAt>();
    // The first frame only has to find the camera; the direction is checked after a second one.
    world.Step();
    ASSERT_TRUE(look.cam);
    world.Step();
    const Vector3 f = label.GetTransform().Forward();
    // The camera is at x = 10 and the label at the origin, so the forward direction is (1, 0, 0),
    // pointing at the camera and not away from it.
    EXPECT_NEAR(f.x, 1.0f, 1e-4);
    EXPECT_NEAR(f.z, 0.0f, 1e-4);
    // Moving the camera straight above shows that the label follows it from frame to frame, here
    // with a direction along the y axis.
    camera.GetTransform().SetPosition({0, 10, 0});
    world.Step();
    EXPECT_NEAR(label.GetTransform().Forward().y, 1.0f, 1e-3);
}

}  // namespace
}  // namespace engine::testing
