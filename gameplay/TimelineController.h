// Starts one cutscene and registers it with the scene's TimelineManager.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class PlayableDirector;
}

class TimelineController : public engine::Behaviour {
public:
    bool showSkipBtn = false;
    engine::Ref<engine::PlayableDirector> director;
    bool isEndTimeline = false;

    // Registers this cutscene (without a manager it only plays), shows the skip prompt when
    // showSkipBtn, and starts the director.
    void PlayTimeline();
};
