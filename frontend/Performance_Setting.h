// The settings screen: the graphics level (chosen from the device's memory on the first run, then
// by the player), the sound switch and the music volume. The graphics level persists in the
// preference store; the sound switch and the volume last for the run.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/QualitySettings.h"

namespace engine {
class Slider;
}

class Performance_Setting : public engine::Behaviour {
public:
    static constexpr int kLowBelowMB = 2500;
    static constexpr int kMediumBelowMB = 3200;

    // Index = graphics level.
    std::vector<engine::Ref<engine::GameObject>> highlighters;
    // 0: sound on, 1: sound off.
    std::vector<engine::Ref<engine::GameObject>> soundHighlighter;
    // The render settings of each graphics level, index = level.
    std::vector<engine::QualitySettings::RenderPipelineAsset> asset;
    engine::Ref<engine::Slider> soundSlider;

    void Start() override;
    void Update() override;
    void Apply_Auto_Settings();
    void Apply_Graphics_Settings(int index);
    // true pauses all game audio, false resumes it.
    void SoundOnOff(bool status);
    void SoundSlider(float val);

    // The graphics level for a device with `memoryMB` of memory.
    static int LevelForMemory(int memoryMB);

private:
    void ShowSoundSwitch(bool paused);
    bool shownPaused_ = false;
};
