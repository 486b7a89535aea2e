// One task of a mission's list: the progress ids that count for it, its row text and its counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Event.h"

struct ControlTask {
    std::vector<std::int32_t> TaskID;
    std::string Description;
    std::int32_t TotalCount = 0;
    std::int32_t CurrentCount = 0;
    std::string InfoMsg;
    bool IsDone = false;
    engine::Event OnCurrentTaskComplete;
};
