// On a cutscene's root object, which is active exactly while the cutscene runs: switches to the
// cutscene cameras, hides the player and fades the HUD's controls for that time.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/Event.h"

class TimelineEvent : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> cameras;
    engine::Ref<engine::GameObject> MainCam;
    engine::Event EnabledEvent;
    engine::Event DisabledEvent;

    // Each scene-wide object it touches is skipped when absent (also while the scene unloads).
    void OnEnable() override;
    void OnDisable() override;
};
