#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/RunStatic.h"

namespace engine {

namespace {
RunStatic<int> s_level{QualitySettings::kDefaultLevel};
constexpr QualitySettings::Level kLevels[QualitySettings::kLevelCount] = {
    {"Low", 0.5f, 0},
    {"Medium", 1.0f, 0},
    {"High", 1.0f, 4},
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

}  // namespace engine
