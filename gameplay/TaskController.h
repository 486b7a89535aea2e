// One task list of a mission. Level data starts it (StartTask) and binds its end event, fired
// three seconds after the last task is done, to whatever ends the mission.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/Event.h"
#include "gameplay/ControlTask.h"

class TaskController : public engine::Behaviour {
public:
    std::vector<ControlTask> Tasks;
    engine::Event OnStartTask;
    engine::Event OnEndTask;

    // Hands this list to the task manager; nothing happens (logged) without one.
    virtual void StartTask();
};
