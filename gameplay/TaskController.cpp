/*
 * Passes its own list to the live task manager, or logs a warning naming its object.
 */
#include "gameplay/TaskController.h"

#include "engine/core/Debug.h"
#include "gameplay/TaskManager.h"

void TaskController::StartTask() {
    if (auto* manager = TaskManager::Instance())
        manager->GetTaskData(this);
    else
        engine::Debug::LogWarning("StartTask: no task manager for '" + GetGameObject().Name() + "'");
}
