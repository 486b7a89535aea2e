// Shows the mission of the level chosen in level selection ("Activity") and hides the others.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "gameplay/ActivityData.h"

class Activity;

class ActivityManager : public engine::Behaviour {
public:
    static ActivityManager* Instance() { return s_instance.Get().Get(); }

    std::vector<ActivityData> activityData;
    engine::Ref<Activity> currentActivity;

    void Awake() override;
    void Start() override;
    // Hides every mission, then shows the first whose index equals the stored level index.
    void SetActivity();

private:
    static engine::RunStatic<engine::Ref<ActivityManager>> s_instance;
};
