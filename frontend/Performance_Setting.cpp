/*
 * Applies the graphics level and the sound state, and keeps the screen's markers matching them.
 * Start either reuses the stored level or, on the first run, derives one from memory; both paths
 * end in Apply_Graphics_Settings, which checks the level before storing and using it. All sound
 * changes pass through ShowSoundSwitch, whose shownPaused_ lets Update redraw only when the
 * listener's pause has changed elsewhere.
 */
#include "frontend/Performance_Setting.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/services/Application.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "frontend/MusicManager.h"
#include "persistence/PrefKeys.h"

namespace {
void SetShown(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
}  // namespace

// Each limit belongs to the level above it: 2499 gives 0, 2500 and 3199 give 1, 3200 gives 2.
int Performance_Setting::LevelForMemory(int memoryMB) {
    if (memoryMB < kLowBelowMB) return 0;
    if (memoryMB < kMediumBelowMB) return 1;
    return 2;
}

void Performance_Setting::Update() {
    // The switch shows the pause as it is: it outlives scene changes, and the main menu's own
    // toggle changes it too.
    if (engine::AudioListener::pause() != shownPaused_) ShowSoundSwitch(engine::AudioListener::pause());
}

void Performance_Setting::Start() {
    ShowSoundSwitch(engine::AudioListener::pause());
    if (engine::PlayerPrefs::GetInt(PrefKeys::FirstRun) != 0) {
        Apply_Graphics_Settings(engine::PlayerPrefs::GetInt(PrefKeys::Graphics_Setting));
    } else {
        // Marks the first run as done, so later starts keep the stored level, including one the
        // player picked.
        engine::PlayerPrefs::SetInt(PrefKeys::FirstRun, 1);
        Apply_Auto_Settings();
    }
}

void Performance_Setting::Apply_Auto_Settings() {
    const int memory = engine::SystemInfo::systemMemorySize();
    const int level = LevelForMemory(memory);
    engine::Debug::Log("Graphics level " + std::to_string(level) + " for " + std::to_string(memory) + " MB");
    engine::PlayerPrefs::SetInt(PrefKeys::Graphics_Setting, level);
    Apply_Graphics_Settings(level);
}

void Performance_Setting::Apply_Graphics_Settings(int index) {
    // Only levels 0..2 exist: a stored value from elsewhere must not index past the arrays.
    if (index < 0 || index >= engine::QualitySettings::kLevelCount) {
        engine::Debug::LogWarning("Apply_Graphics_Settings: no graphics level " + std::to_string(index) + "; using 0");
        index = 0;
    }
    // Clearing all markers first leaves at most the chosen one lit, whichever was lit before.
    for (auto& h : highlighters) SetShown(h.Get(), false);
    engine::PlayerPrefs::SetInt(PrefKeys::Graphics_Setting, index);
    if (static_cast<std::size_t>(index) < highlighters.size()) SetShown(highlighters[index].Get(), true);
    const int stored = engine::PlayerPrefs::GetInt(PrefKeys::Graphics_Setting);
    engine::QualitySettings::SetQualityLevel(stored);
    // A level without an asset clears the pipeline override instead of reading past the list:
    // level 2 with two assets passes nullopt.
    if (static_cast<std::size_t>(stored) < asset.size())
        engine::QualitySettings::SetRenderPipeline(asset[stored]);
    else
        engine::QualitySettings::SetRenderPipeline(std::nullopt);
}

void Performance_Setting::ShowSoundSwitch(bool paused) {
    // Recorded even when no marker is assigned, so Update does not repeat the call every frame.
    shownPaused_ = paused;
    if (soundHighlighter.size() > 1) SetShown(soundHighlighter[1].Get(), paused);
    if (!soundHighlighter.empty()) SetShown(soundHighlighter[0].Get(), !paused);
}

void Performance_Setting::SoundOnOff(bool status) {
    ShowSoundSwitch(status);
    engine::AudioListener::SetPause(status);
}

void Performance_Setting::SoundSlider(float val) {
    float volume = val;
    if (auto* s = soundSlider.Get()) {
        // The slider calls this operation itself when moved: setting it again must not call back.
        s->SetValueWithoutNotify(val);
        // Read back so that the music gets the value the slider actually holds after the set.
        volume = s->value();
    }
    if (auto* music = MusicManager::instance()) music->MusicVolume(volume);
    // Moving the slider also drives the switch: 0 pauses all audio, while any value above 0, such
    // as 0.1, resumes it even if the player had switched sound off.
    SoundOnOff(val <= 0);
}
