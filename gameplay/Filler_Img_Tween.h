// A fill gauge with events: one when its object becomes active, one at its first frame, and one
// when StartFiller has filled the image from 0 to 1.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/Event.h"

namespace engine {
class Image;
}

class Filler_Img_Tween : public engine::Behaviour {
public:
    engine::Event EnabledEvent, FirstFrameEvent, fillEndEvent;
    engine::Ref<engine::Image> filler_Img;
    float fillDuration = 1.0f;
    float fillDelay = 0.1f;

    void OnEnable() override;
    void Start() override;
    void StartFiller();
};
