// Steps through a level's tutorial prompts, one per call, and remembers per level (preference
// "OneTimeTaskLevel" + level) that all of them were shown, so a replay shows none.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "gameplay/OnTimeTutorialTask.h"

class OneTimeTask : public engine::Behaviour {
public:
    std::vector<OnTimeTutorialTask> oneTimeTutorial;
    std::int32_t counter = 0;
    std::vector<engine::Ref<engine::GameObject>> objectActivation;
    bool canShowAgain = false;

    // Fires the next step. With canShowAgain, a call after the last step starts over at the
    // first; without it the level is marked done after the last step and later calls do nothing.
    void IterateTask();
};
