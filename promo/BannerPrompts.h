// One banner place of the hide-banner handler: the container laid over the banner and what it covers.
#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

struct BannerPrompts {
    std::string bannerId;
    bool IsSet = false;
    bool IsLevelPlayBanner = false;
    engine::Ref<engine::RectTransform> BtnContainer;
};
