/*
 * Stores the run's quality choice and works out the settings in force. Current() combines the
 * chosen level, an optional pipeline asset and an optional device cap. The setters clamp before
 * storing, so Current() can use the values as they are.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/RunStatic.h"

namespace engine {

namespace {
RunStatic<int> s_level{QualitySettings::kDefaultLevel};
RunStatic<std::optional<QualitySettings::RenderPipelineAsset>> s_pipeline;
RunStatic<std::optional<int>> s_cap;
constexpr QualitySettings::Level kLevels[QualitySettings::kLevelCount] = {
    {"Low", 0.5f, 0, 0, false},
    {"Medium", 1.0f, 0, 1024, false},
    {"High", 1.0f, 4, 2048, true},
};
}  // namespace

void QualitySettings::SetQualityLevel(int level) {
    int clamped = std::clamp(level, 0, kLevelCount - 1);
    if (clamped != level)
        Debug::LogWarning("quality level " + std::to_string(level) + " does not exist; using " +
                          std::to_string(clamped));
    s_level = clamped;
}

int QualitySettings::GetQualityLevel() { return s_level.Get(); }

QualitySettings::Level QualitySettings::Describe(int level) { return kLevels[std::clamp(level, 0, kLevelCount - 1)]; }

void QualitySettings::SetRenderPipeline(std::optional<RenderPipelineAsset> asset) {
    if (asset) {
        // NaN would pass through std::clamp unchanged, so a non-finite scale becomes 1; a finite
        // 5.0 becomes 2.0.
        asset->renderScale = std::isfinite(asset->renderScale) ? std::clamp(asset->renderScale, 0.1f, 2.0f) : 1.0f;
        asset->msaaSamples = std::clamp(asset->msaaSamples, 0, 16);
    }
    s_pipeline = asset;
}

std::optional<QualitySettings::RenderPipelineAsset> QualitySettings::renderPipeline() { return s_pipeline.Get(); }

void QualitySettings::SetDeviceLevelCap(std::optional<int> cap) {
    if (cap) cap = std::clamp(*cap, 0, kLevelCount - 1);
    s_cap = cap;
}

std::optional<int> QualitySettings::deviceLevelCap() { return s_cap.Get(); }

QualitySettings::Level QualitySettings::Current() {
    const int chosen = GetQualityLevel();
    const auto& cap = s_cap.Get();
    // A cap below the chosen level wins outright: with High (2) chosen and a cap of 0, Low is
    // returned and the asset is ignored. With a cap of 2 the choice stands, and the asset then
    // replaces its render scale and sample count.
    if (cap && chosen > *cap) return Describe(*cap);
    Level level = Describe(chosen);
    if (const auto& asset = s_pipeline.Get()) {
        level.renderScale = asset->renderScale;
        level.msaaSamples = asset->msaaSamples;
    }
    return level;
}

}  // namespace engine
