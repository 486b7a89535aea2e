// The mission's task list on screen: loads a TaskController's list into rows, counts progress
// messages (task ids) toward every task that lists them, fires the list's end event three seconds
// after the last task is done, slides the task panel and shows timed notices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "gameplay/ControlTask.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

class TaskController;
class TaskUIData;

class TaskManager : public engine::Behaviour {
public:
    static constexpr float kEndDelay = 3.0f;
    static constexpr float kObjectiveSeconds = 3.0f;
    static constexpr float kNotificationSeconds = 4.0f;
    static constexpr float kPriceSeconds = 3.0f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kOpenX = 310.0f;
    static constexpr float kClosedX = -220.0f;

    // The first live manager; later ones leave it in place.
    static TaskManager* Instance() { return s_instance.Get().Get(); }

    bool IsInMission = false;
    engine::Ref<engine::GameObject> taskPrefab;
    engine::Ref<engine::Transform> TaskParent;
    engine::Ref<engine::GameObject> NewObjectiveTxt;
    engine::Ref<engine::CanvasGroup> TaskPanel;
    engine::Ref<engine::GameObject> NotiPanel;
    engine::Ref<engine::Text> NotiTxt;
    engine::Ref<engine::Text> PriceNotiTxt;
    engine::Ref<engine::Button> TaskBtn;
    engine::Ref<TaskController> taskController;
    std::vector<engine::Ref<TaskUIData>> TempTaskPanels;
    std::int32_t TaskCompleteCounter = 0;
    bool IsOpened = false;

    void Awake() override;

    // Loads `controller`'s list: fires its start event, shows the panel and builds the rows. The
    // done-counter starts at the number of tasks already done, so a list played before can still
    // finish (and one that is all done ends at once).
    virtual void GetTaskData(TaskController* controller);
    virtual void SettingData();
    // One progress step for every task listing `CurentID`; ignored while no list is loaded and
    // once the list is finished.
    virtual void receiveMsgfromTask(int CurentID);
    // Whether a task of the list being played still waits for steps of id `CurentID`.
    bool AwaitsProgress(int CurentID) const;
    // The tasks of the loaded list, or null while none is loaded.
    virtual std::vector<ControlTask>* ReturnCurrentTasksList();

    void OpenPanel();
    void AutoOpen();
    void SetObjectiveTxt();
    void GiveNotification(std::string str);
    void PriceNotification(std::string str);
    void TaskBgFade(bool Status);

private:
    void CheckFinished();
    // The scale that fits `rows` copies of the row template on screen below the template's place
    // (1 when they fit as they are).
    float RowScale(const engine::GameObject& row, std::size_t rows) const;
    void Slide();
    // Fires the end event of the list that completed, even if another list was loaded meanwhile.
    engine::Sequence ListComplete(engine::Ref<TaskController> completed);
    engine::Sequence HideAfter(engine::Ref<engine::GameObject> target, float seconds);
    static engine::RunStatic<engine::Ref<TaskManager>> s_instance;
};
