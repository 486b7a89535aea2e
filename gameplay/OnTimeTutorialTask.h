// One step of a level's one-time tutorial prompts: the event it fires and an authored trigger.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Event.h"

struct OnTimeTutorialTask {
    engine::Event tutorialStartEvent;
    engine::Ref<engine::GameObject> triggers;
};
