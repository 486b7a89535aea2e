/*
 * Decides once per enabling whether the children show, by asking TaskManager for its loaded list;
 * progress made while the object stays enabled changes nothing until the next OnEnable.
 */
#include "gameplay/TaskHint.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "gameplay/TaskManager.h"

void TaskHint::OnEnable() {
    const bool show = IsCurrent();
    for (auto* child : GetTransform().Children()) child->GetGameObject().SetActive(show);
}

bool TaskHint::IsCurrent() const {
    auto* tm = TaskManager::Instance();
    auto* tasks = tm ? tm->ReturnCurrentTasksList() : nullptr;
    if (!tasks) return false;
    for (auto& t : *tasks) {
        if (t.IsDone) continue;
        return std::find(t.TaskID.begin(), t.TaskID.end(), TaskID) != t.TaskID.end();
    }
    return false;
}
