// A hint marker that belongs to one task: each time the mission's hints are shown, its visuals
// (its children) show only while the first task not yet done lists TaskID, so the hint points at
// what the player is to do now.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"

class TaskHint : public engine::Behaviour {
public:
    std::int32_t TaskID = 0;

    void OnEnable() override;
    // Whether the first task of the loaded list that is not done lists TaskID.
    bool IsCurrent() const;
};
