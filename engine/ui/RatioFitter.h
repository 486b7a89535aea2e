// Keeps a control's rectangle at an aspect ratio (width / height), applied by the layout pass.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class AspectRatioFitter : public Behaviour {
public:
    enum class AspectMode { None = 0, WidthControlsHeight = 1, HeightControlsWidth = 2, FitInParent = 3, EnvelopeParent = 4 };

    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.0f;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
