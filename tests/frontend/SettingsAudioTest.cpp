/*
 * Checks that graphics, sound and tutorial choices take effect at once and are still honoured
 * later. The fixture builds a small menu from JSON, and its tests act through buttons or component
 * methods, then read the result from PlayerPrefs, QualitySettings, AudioListener and the active
 * flags of the highlights. A second launch is played by world.Restart() followed by Start(), after
 * which components must be looked up again. The last test works without the fixture and moves
 * between the MainMenu and House scenes, because it is about state that outlives a scene.
 */
#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/services/Application.h"
#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "frontend/MainMenu_.h"
#include "frontend/MusicManager.h"
#include "frontend/Performance_Setting.h"
#include "frontend/VideoTutorials_.h"
#include "gameplay/SceneHandler.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

using nlohmann::json;

// The tutorials component refers to its panels by id, and the order of the list is the order in
// which they are offered. The panels start inactive, so one that is active later was shown by the
// code under test. In a components value the outer braces make the array, the next the object and
// the innermost a key and value pair; dropping one level turns the array into an object.
json Menu() {
    return {{"objects",
             {{{"id", "settings"}, {"name", "Settings"}, {"prefab", "Settings"}},
              {{"id", "audio"}, {"name", "Audio"}, {"prefab", "Audio"}},
              {{"id", "handler"}, {"name", "Handler"}, {"components", {{{"type", "SceneHandler"}}}}},
              {{"id", "tutorials"},
               {"name", "Tutorials"},
               {"components", {{{"type", "VideoTutorials_"}, {"videoTutorials", {"t1", "t2", "t3"}}}}}},
              {{"id", "t1"}, {"name", "WalkTutorial"}, {"active", false}},
              {{"id", "t2"}, {"name", "PickTutorial"}, {"active", false}},
              {{"id", "t3"}, {"name", "DoorTutorial"}, {"active", false}}}}};
}

struct SettingsAudioTest : ::testing::Test {
    // The tests that restart need preferences that outlive the restart, hence the stored kind.
    World world{WorldOptions{.sqlitePrefs = true}};
    void SetUp() override { Start(); }
    // Kept apart from SetUp so that a test can run it again after world.Restart(). Types are
    // registered before the JSON is loaded, since the scene names its components by type.
    void Start() {
        RegisterAllTypes();
        InstallPlatform(world.runtime(), {world.DataDir(), true});
        world.LoadJson(Menu(), "MainMenu");
        world.Step(2);
    }
    // This and the other accessors look the object up on each call and dereference it unchecked,
    // so a missing object crashes rather than fails. A reference taken before a restart must not
    // be used after it.
    Performance_Setting& Settings() { return *world.Find("Settings")->GetComponent<Performance_Setting>(); }
    AudioSource& Music() { return *world.Find("Audio")->GetComponent<AudioSource>(); }
    // Reads the object's own flag, so a highlight counts as shown even when a parent is inactive.
    bool Shown(const char* name) { return world.Find(name)->ActiveSelf(); }
    VideoTutorials_& Tutorials() { return *world.Find("Tutorials")->GetComponent<VideoTutorials_>(); }
};

TEST(GraphicsLevelForMemory, ThresholdsAt2500And3200MB) {
    struct Case {
        int mb, level;
    };
    // Both sides of each threshold are covered: 2499 gives 0 and 2500 gives 1, so a limit belongs
    // to the higher level.
    for (Case c : {Case{1024, 0}, Case{2499, 0}, Case{2500, 1}, Case{3199, 1}, Case{3200, 2}, Case{16000, 2}}) {
        SCOPED_TRACE(c.mb);
        EXPECT_EQ(Performance_Setting::LevelForMemory(c.mb), c.level);
    }
}

TEST_F(SettingsAudioTest, FirstRunChoosesFromMemoryAndSecondStartAppliesTheStoredLevel) {
    // Worked out from the memory of the machine running the test, so the expectation holds on any
    // host. The choice itself was already made while SetUp ran.
    const int expected = Performance_Setting::LevelForMemory(SystemInfo::systemMemorySize());
    EXPECT_EQ(PlayerPrefs::GetInt("FirstRun"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Graphics_Setting"), expected);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), expected);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(("Graphics" + std::to_string(i) + "Highlight").c_str()), i == expected);

    // The player picks low: stored, applied with its render settings (half resolution).
    world.Find("GraphicsLowButton")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(PlayerPrefs::GetInt("Graphics_Setting"), 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FLOAT_EQ(QualitySettings::Current().renderScale, 0.5f);
    EXPECT_TRUE(Shown("Graphics0Highlight"));
    // The highlight that was lit before must go out. If the first choice was already low, that one
    // is rightly still lit, so another is checked; with an expected level of 2 this looks at
    // Graphics2Highlight.
    EXPECT_FALSE(Shown(expected == 0 ? "Graphics1Highlight" : ("Graphics" + std::to_string(expected) + "Highlight").c_str()));
    world.Find("GraphicsHighButton")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(QualitySettings::Current().msaaSamples, 4);
    EXPECT_FLOAT_EQ(QualitySettings::Current().renderScale, 1.0f);
    // Ends on low after a detour to high, so the restart must bring back the last pick and not the
    // first. Where memory alone would choose a higher level, this also tells the stored value from
    // a fresh choice.
    world.Find("GraphicsLowButton")->GetComponent<Button>()->onClick.Invoke();

    // Second start: the stored level, whatever the memory says.
    world.Restart();
    Start();
    EXPECT_EQ(PlayerPrefs::GetInt("FirstRun"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Graphics_Setting"), 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FLOAT_EQ(QualitySettings::Current().renderScale, 0.5f);
}

TEST_F(SettingsAudioTest, VolumeZeroPausesAllAudioAndAPositiveVolumeResumes) {
    EXPECT_TRUE(Music().isPlaying());
    // Zero does more than silence the music: it pauses the global listener and flips the on and
    // off highlights. Any later positive value has to undo all of it.
    Settings().SoundSlider(0);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_FLOAT_EQ(Music().volume, 0.0f);
    EXPECT_TRUE(Shown("SoundOffHighlight"));
    EXPECT_FALSE(Shown("SoundOnHighlight"));
    Settings().SoundSlider(0.4f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FLOAT_EQ(Music().volume, 0.4f);
    EXPECT_TRUE(Shown("SoundOnHighlight"));
    EXPECT_FALSE(Shown("SoundOffHighlight"));
    // The switch alone pauses and resumes too.
    world.Find("SoundOffButton")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(AudioListener::pause());
    world.Find("SoundOnButton")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(AudioListener::pause());
    // The level's volume control reaches the music, by the name level data uses.
    auto& handler = *world.Find("Handler")->GetComponent<SceneHandler>();
    // Called by its string name through the registry, so this also fails if the operation is no
    // longer registered under that name.
    ASSERT_TRUE(ComponentRegistry::Global().InvokeOperation(handler, "VolumeControl", Argument{0.25f}));
    EXPECT_FLOAT_EQ(Music().volume, 0.25f);
}

TEST_F(SettingsAudioTest, WatchedTutorialsAreNotShownAgainAfterARestart) {
    auto& t = Tutorials();
    t.ShowTutorials();
    EXPECT_TRUE(Shown("WalkTutorial"));
    EXPECT_EQ(t.currentTutorial.Get(), world.Find("WalkTutorial"));
    // Without an argument this ends the current tutorial. The call with a panel further down marks
    // that one as watched although it was never shown. The preference key is the panel's object
    // name, so renaming a panel forgets that it was watched.
    t.TutorialEnd();
    EXPECT_EQ(PlayerPrefs::GetInt("WalkTutorial"), 1);
    t.TutorialEnd(world.Find("PickTutorial"));

    world.Restart();
    Start();
    auto& again = Tutorials();
    again.ShowTutorials(world.Find("WalkTutorial"));
    EXPECT_FALSE(Shown("WalkTutorial"));
    // The walk skips both watched panels and shows the third alone.
    again.ShowTutorials();
    EXPECT_FALSE(Shown("WalkTutorial"));
    EXPECT_FALSE(Shown("PickTutorial"));
    EXPECT_TRUE(Shown("DoorTutorial"));
    // The counter is a zero-based index, so 2 is the third panel.
    EXPECT_EQ(again.tutorialCounter, 2);
    EXPECT_EQ(again.currentTutorial.Get(), world.Find("DoorTutorial"));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Sound switched off in the menu, then a trip to the level selection and back: the new menu's
// icon and the settings' switch show sound off, as the audio is.
TEST(SoundControls, ShowTheRealStateAfterASceneChange) {
    World world;
    RegisterAllTypes();
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    auto& scenes = world.runtime().Scenes();
    scenes.LoadSceneNow("MainMenu");
    world.Step(2);
    // A missing object reads as not shown instead of crashing. EXPECT_FALSE would therefore also
    // pass for a misspelt name, which is why each control's other half is expected to be shown.
    auto shown = [&](const char* name) {
        GameObject* go = world.Find(name);
        return go && go->ActiveSelf();
    };
    MainMenu_* menu = FindObjectOfType<MainMenu_>();
    ASSERT_TRUE(menu);
    menu->SoundOnOff();
    ASSERT_TRUE(AudioListener::pause());
    ASSERT_TRUE(shown("SoundOffIcon"));
    scenes.LoadSceneNow("House");
    world.Step(2);
    scenes.LoadSceneNow("MainMenu");
    world.Step(2);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(shown("SoundOffIcon"));
    EXPECT_FALSE(shown("SoundOnIcon"));
    // The menu found here is a new object, as the first one went with its scene; the old pointer
    // must not be used. Its toggle has to agree with the paused audio for the single press below
    // to turn sound on.
    EXPECT_TRUE(FindObjectOfType<MainMenu_>()->soundPauseToggle);
    EXPECT_TRUE(shown("SoundOffHighlight"));
    EXPECT_FALSE(shown("SoundOnHighlight"));
    // One press turns sound on again, and both controls follow.
    FindObjectOfType<MainMenu_>()->SoundOnOff();
    world.Step();
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(shown("SoundOnIcon"));
    EXPECT_TRUE(shown("SoundOnHighlight"));
    EXPECT_FALSE(shown("SoundOffHighlight"));
}

}  // namespace
}  // namespace engine::testing
