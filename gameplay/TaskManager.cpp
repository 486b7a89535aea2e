/*
 * Runs a mission's task list: GetTaskData adopts a controller and has SettingData build one row
 * per task, receiveMsgfromTask advances the counts, and CheckFinished starts the delayed end event
 * once TaskCompleteCounter equals the list size. Counts and done flags live in the controller's
 * own tasks; the rows only mirror them. Row and task are paired by index, so the list must keep
 * its order and length while it is shown. Start and completion events can remove the list, which
 * is why the controller is checked again after them.
 */
#include "gameplay/TaskManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "gameplay/TaskController.h"
#include "gameplay/TaskUIData.h"

engine::RunStatic<engine::Ref<TaskManager>> TaskManager::s_instance;

void TaskManager::Awake() {
    if (!s_instance.Get()) s_instance = engine::Ref<TaskManager>(this);
}

void TaskManager::GetTaskData(TaskController* controller) {
    if (!controller) return;
    taskController = engine::Ref<TaskController>(controller);
    IsInMission = true;
    // The controller is stored before its start event fires, so a handler that asks this manager
    // for the current tasks already gets the new list.
    controller->OnStartTask.Invoke();
    // The start event may have removed the list.
    if (!taskController) return;
    if (auto* panel = TaskPanel.Get()) panel->GetGameObject().SetActive(true);
    TaskCompleteCounter = 0;
    for (const ControlTask& task : controller->Tasks)
        if (task.IsDone) ++TaskCompleteCounter;
    SettingData();
    // Needed for a list that is all done on loading: receiveMsgfromTask returns early for it, so
    // no later message would start its end.
    CheckFinished();
}

void TaskManager::SettingData() {
    // Old rows go before the early returns below, so a missing controller or template leaves no
    // rows of the previous list behind.
    for (auto& row : TempTaskPanels)
        if (auto* r = row.Get()) engine::Object::Destroy(&r->GetGameObject());
    TempTaskPanels.clear();
    TaskController* controller = taskController.Get();
    engine::GameObject* prefab = taskPrefab.Get();
    if (!controller) return;
    if (!prefab) {
        engine::Debug::LogWarning("TaskManager: no row template; the task panel stays empty");
        return;
    }
    // Rows stack downwards from the template's place, one row height apart; a list longer than
    // the screen below that place has room for is shrunk evenly so every row stays on screen.
    const float rowScale = RowScale(*prefab, controller->Tasks.size());
    for (const ControlTask& task : controller->Tasks) {
        engine::GameObject& made = engine::Instantiate(*prefab, TaskParent.Get());
        // The template may be an inactive object of the scene.
        made.SetActive(true);
        if (auto* rt = engine::RectTransform::Find(made)) {
            const float h = rt->sizeDelta.y;
            const float top = rt->anchoredPosition.y + (1 - rt->pivot.y) * h;
            // Sets the row's pivot by measuring down from the template's top edge, which stays
            // fixed at any scale. With h 40, pivot 0.5 and the template at y 0, top is 20 and the
            // rows land at 0, -40, -80; at rowScale 0.5 they land at 10, -10, -30.
            rt->anchoredPosition.y = top - (static_cast<float>(TempTaskPanels.size()) + 1 - rt->pivot.y) * h * rowScale;
            if (rowScale < 1) made.GetTransform().SetLocalScale(made.GetTransform().LocalScale() * rowScale);
        }
        auto* row = made.GetComponent<TaskUIData>();
        if (row) {
            if (auto* t = row->Description.Get()) t->SetText(task.Description);
            if (auto* t = row->TotalTxt.Get()) t->SetText(std::to_string(task.TotalCount));
            if (auto* t = row->CurrentTxt.Get()) t->SetText(std::to_string(task.CurrentCount));
            if (auto* d = row->DoneImage.Get()) d->SetActive(task.IsDone);
        }
        // Row i belongs to task i, also when a row lacks its component.
        TempTaskPanels.emplace_back(row);
    }
}

// Collects the rectangles from TaskParent up to the root canvas, lays them out again from the
// canvas down, and compares the height left below the template's top edge with what the rows need.
// Wherever that can't be worked out (no rectangle, no rows, no overlay canvas) it returns 1, so
// the rows keep their size.
float TaskManager::RowScale(const engine::GameObject& row, std::size_t rows) const {
    const auto* rowRect = engine::RectTransform::Find(row);
    engine::Transform* parent = TaskParent.Get();
    if (!rowRect || !parent || rows == 0 || rowRect->sizeDelta.y <= 0) return 1;
    // The rectangles from the screen-covering canvas down to the rows' parent, in canvas units:
    // the layout pass may not have seen the panel yet (it starts hidden).
    std::vector<const engine::RectTransform*> chain;
    const engine::Canvas* canvas = nullptr;
    for (engine::Transform* t = parent; t; t = t->Parent()) {
        if (auto* c = t->GetGameObject().GetComponent<engine::Canvas>(); c && c->IsRootCanvas()) {
            canvas = c;
            break;
        }
        const auto* rt = engine::RectTransform::Find(t->GetGameObject());
        if (!rt) return 1;
        chain.push_back(rt);
    }
    if (!canvas || canvas->renderMode != engine::Canvas::RenderMode::ScreenSpaceOverlay) return 1;
    // At least one pixel each way, so the scale factor is never computed from an empty screen.
    const engine::Vector2 screen{static_cast<float>(std::max(1, engine::Screen::width())), static_cast<float>(std::max(1, engine::Screen::height()))};
    const engine::Vector2 size = screen / canvas->ComputeScaleFactor(screen);
    engine::Rect local{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    float originY = 0;  // the current rectangle's origin (its pivot) above the canvas centre
    // Walked in reverse because the chain was gathered from the parent upwards, while each
    // rectangle needs its own parent's first. After each step local is expressed relative to that
    // rectangle's pivot, and originY keeps the sum of the pivot heights so the result can be
    // brought back to canvas height.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const engine::RectTransform& rt = **it;
        const engine::Rect r = engine::RectTransform::ComputeRectInParent(local, rt.anchorMin, rt.anchorMax, rt.pivot, rt.anchoredPosition, rt.sizeDelta);
        const engine::Vector2 pivotAt{r.x + rt.pivot.x * r.width, r.y + rt.pivot.y * r.height};
        originY += pivotAt.y;
        local = {r.x - pivotAt.x, r.y - pivotAt.y, r.width, r.height};
    }
    const engine::Rect first = engine::RectTransform::ComputeRectInParent(local, rowRect->anchorMin, rowRect->anchorMax, rowRect->pivot,
                                                                          rowRect->anchoredPosition, rowRect->sizeDelta);
    constexpr float kMargin = 16;  // canvas units kept free above the screen's bottom edge
    // Canvas height is measured from the centre, so the bottom edge is at -size.y / 2. With size.y
    // 1080 and the template's top at 260, room is 260 - (-540 + 16) = 784; ten rows of 98 need
    // 980, and the scale becomes 784 / 980 = 0.8.
    const float room = first.yMax() + originY - (-size.y * 0.5f + kMargin);
    const float needed = static_cast<float>(rows) * rowRect->sizeDelta.y;
    // With no room at all a scale of zero or less would come out, so the rows keep their full size
    // instead.
    if (room <= 0 || needed <= room) return 1;
    return room / needed;
}

void TaskManager::receiveMsgfromTask(int CurentID) {
    TaskController* controller = taskController.Get();
    if (!controller) return;
    std::vector<ControlTask>& tasks = controller->Tasks;
    // Once all tasks are done, further messages stop here and can't start another end sequence
    // through CheckFinished.
    if (TaskCompleteCounter >= static_cast<std::int32_t>(tasks.size())) return;
    // The tasks belong to the controller, so this reference is what tells, after an event, whether
    // they may still be touched.
    engine::Ref<TaskController> keep(controller);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        ControlTask& task = tasks[i];
        // An id that a task lists twice still counts as one step for it.
        bool listed = false;
        for (auto id : task.TaskID) listed = listed || id == CurentID;
        if (!listed) continue;
        ++task.CurrentCount;
        TaskUIData* row = i < TempTaskPanels.size() ? TempTaskPanels[i].Get() : nullptr;
        if (row && row->CurrentTxt) row->CurrentTxt->SetText(std::to_string(task.CurrentCount));
        // The counter, flag and done mark are set before the event, so its handlers see the task
        // as complete. The IsDone test keeps it to one completion: with TotalCount 2 the second
        // message completes the task, and a third only raises the count to 3.
        if (task.CurrentCount >= task.TotalCount && !task.IsDone) {
            ++TaskCompleteCounter;
            task.IsDone = true;
            if (row && row->DoneImage) row->DoneImage->SetActive(true);
            task.OnCurrentTaskComplete.Invoke();
            // A task's event may end the list (or the scene) under us.
            if (!keep || taskController.Get() != controller) return;
        }
    }
    CheckFinished();
}

bool TaskManager::AwaitsProgress(int CurentID) const {
    const TaskController* controller = taskController.Get();
    if (!controller) return false;
    for (const ControlTask& task : controller->Tasks)
        if (!task.IsDone && std::find(task.TaskID.begin(), task.TaskID.end(), CurentID) != task.TaskID.end()) return true;
    return false;
}

void TaskManager::CheckFinished() {
    TaskController* controller = taskController.Get();
    if (!controller) return;
    // An empty list would match as 0 == 0, so it is ruled out and never fires its end event.
    if (TaskCompleteCounter != static_cast<std::int32_t>(controller->Tasks.size()) || controller->Tasks.empty()) return;
    StartSequence(ListComplete(taskController).Named("TaskManager.ListComplete"));
}

// Taken by value so that the reference lives in the coroutine across the wait; it is resolved only
// afterwards, when the controller may be gone.
engine::Sequence TaskManager::ListComplete(engine::Ref<TaskController> completed) {
    co_await engine::Wait(kEndDelay);
    if (auto* c = completed.Get()) c->OnEndTask.Invoke();
}

// The pointer leads into the controller's own vector, so fetch it for each use: it doesn't follow
// a newly loaded list and dangles once the controller is destroyed.
std::vector<ControlTask>* TaskManager::ReturnCurrentTasksList() {
    auto* controller = taskController.Get();
    return controller ? &controller->Tasks : nullptr;
}

void TaskManager::SetObjectiveTxt() {
    if (auto* o = NewObjectiveTxt.Get()) {
        o->SetActive(true);
        StartSequence(HideAfter(NewObjectiveTxt, kObjectiveSeconds).Named("TaskManager.Objective"));
    }
}

void TaskManager::GiveNotification(std::string str) {
    if (auto* t = NotiTxt.Get()) t->SetText(str);
    if (auto* o = NotiPanel.Get()) {
        o->SetActive(true);
        StartSequence(HideAfter(NotiPanel, kNotificationSeconds).Named("TaskManager.Notification"));
    }
}

// Shows and hides the text's own object rather than a panel. The caller passes the bare amount:
// "250" is shown as "250$".
void TaskManager::PriceNotification(std::string str) {
    auto* t = PriceNotiTxt.Get();
    if (!t) return;
    t->SetText(str + "$");
    t->GetGameObject().SetActive(true);
    StartSequence(HideAfter(engine::Ref<engine::GameObject>(&t->GetGameObject()), kPriceSeconds).Named("TaskManager.Price"));
}

engine::Sequence TaskManager::HideAfter(engine::Ref<engine::GameObject> target, float seconds) {
    co_await engine::Wait(seconds);
    if (auto* o = target.Get()) o->SetActive(false);
}

// True makes the panel transparent and false makes it visible again; only alpha changes, so the
// object stays active.
void TaskManager::TaskBgFade(bool Status) {
    if (auto* panel = TaskPanel.Get()) panel->alpha = Status ? 0.0f : 1.0f;
}

void TaskManager::OpenPanel() { Slide(); }

void TaskManager::AutoOpen() {
    // Makes Slide head for kOpenX whatever state the panel was in.
    IsOpened = false;
    Slide();
}

// Slides toward the opposite state, but IsOpened flips only when the tween completes. The button
// is disabled until then, because a press in between would read the old flag and start a second
// slide to the same place.
void TaskManager::Slide() {
    auto* panel = TaskPanel.Get();
    if (!panel) return;
    if (auto* b = TaskBtn.Get()) b->interactable = false;
    // The tween may finish after this manager is gone, so its callback goes through a reference
    // instead of the raw pointer.
    engine::Ref<TaskManager> self(this);
    engine::Transform& t = panel->GetGameObject().GetTransform();
    engine::Tweens::MoveX(t, IsOpened ? kClosedX : kOpenX, kSlideSeconds).SetEase(engine::Ease::InOutSine).OnComplete([self] {
        auto* s = self.Get();
        if (!s) return;
        s->IsOpened = !s->IsOpened;
        if (auto* b = s->TaskBtn.Get()) b->interactable = true;
    });
}
