// The three picture quality levels game code chooses from (settings menu, saved preference). The
// level lives for one run; the renderer reads it every frame, so a change shows in the next frame.
#pragma once

#include <optional>

namespace engine {

class QualitySettings {
public:
    static constexpr int kLevelCount = 3;
    static constexpr int kDefaultLevel = 2;

    struct Level {
        const char* name;
        float renderScale;  // of the window's size, for the 3D image
        int msaaSamples;    // 0: none
        int shadowMapSize;  // side of the main light's shadow map; 0: no shadows
        bool shadowFiltering;  // percentage-closer filtering of the shadow edges
    };

    // Levels outside 0..2 are clamped, with a warning.
    static void SetQualityLevel(int level);
    static int GetQualityLevel();
    // 0 "Low": half resolution, scaled up, no shadows; 1 "Medium": full resolution, 1024 shadow
    // map; 2 "High": full resolution with 4× multisampling, 2048 shadow map with filtered edges.
    static Level Describe(int level);

    // Render settings a settings screen authors per level; while one is active it replaces the
    // level's own resolution scale and multisampling.
    struct RenderPipelineAsset {
        float renderScale = 1.0f;
        int msaaSamples = 0;
    };
    // Scales are clamped to 0.1..2 and samples to 0..16.
    static void SetRenderPipeline(std::optional<RenderPipelineAsset> asset);
    static std::optional<RenderPipelineAsset> renderPipeline();
    // What the renderer draws with: the current level, with the active pipeline asset over it
    // (shadows always follow the level).
    static Level Current();

    // The highest level the device can draw at (a software rasteriser cannot keep up with the
    // higher ones): a level above it is drawn as the cap, without its pipeline asset, while
    // GetQualityLevel still reads the level chosen. None: no cap. For one run, set by the host.
    static void SetDeviceLevelCap(std::optional<int> cap);
    static std::optional<int> deviceLevelCap();
};

}  // namespace engine
