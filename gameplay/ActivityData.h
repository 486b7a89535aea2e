// One entry of the activity table: the level index it answers to and the mission object to show.
#pragma once

#include "engine/core/Ref.h"

class Activity;

struct ActivityData {
    int activityIndex = 0;
    engine::Ref<Activity> activity;
};
