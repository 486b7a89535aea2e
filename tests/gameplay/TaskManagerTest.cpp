/*
 * Loads small levels written as JSON and drives the task manager through them: a list is started,
 * progress ids are sent in, and rows, counters and end events are checked. Level events are wired
 * by name to a CallLog component, whose list of calls is the evidence of what fired and in what
 * order. Timed behaviour is checked by advancing the world to just before and just after the
 * expected moment. A level has to be loaded before the manager or a list can be reached, and a
 * list started before it has rows. The last part measures the rows of short and long lists on the
 * screen.
 */
#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/services/Platform.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gameplay/OneTimeTask.h"
#include "gameplay/TaskController.h"
#include "gameplay/TaskManager.h"
#include "gameplay/TaskUIData.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

using nlohmann::json;

// Records which of its operations level data called, in order.
struct CallLog : Behaviour {
    // Kept in call order, so a test can compare the whole list when order or extra calls matter,
    // or count one name when they don't.
    std::vector<std::string> calls;
    void TaskDone() { calls.push_back("TaskDone"); }
    void ListStarted() { calls.push_back("ListStarted"); }
    void ListEnded() { calls.push_back("ListEnded"); }
    void OtherEnded() { calls.push_back("OtherEnded"); }
    void Step0() { calls.push_back("Step0"); }
    void Step1() { calls.push_back("Step1"); }
};

// Builds an event with one call on the object whose id is "log". The document must contain that
// object, and the operation must be registered under the same name in SetUp.
json Call(const std::string& op) { return json::array({{{"target", "log"}, {"component", "CallLog"}, {"operation", op}}}); }

// A task reports its completion as TaskDone whichever list it is in, so that count covers both
// lists of a level.
json Task(std::vector<int> ids, int total, int current = 0) {
    return {{"TaskID", ids}, {"Description", "Find the loot"}, {"TotalCount", total}, {"CurrentCount", current},
            {"OnCurrentTaskComplete", Call("TaskDone")}};
}

// A HUD with the task panel, its row template, the notices and two task lists.
json Hud(const json& tasks, const json& otherTasks = json::array()) {
    // Objects refer to each other by id, so "taskPrefab": "row" means the object with that id and
    // not the one named RowTemplate. The braces matter: the json library turns a list of
    // string-first pairs into an object, so a components array with one entry needs one more pair
    // of braces around it. The second list has no start event, which leaves ListStarted to the
    // first.
    return {{"objects",
             {{{"id", "canvas"}, {"name", "Hud"}, {"components", {{{"type", "Canvas"}}}}},
              {{"id", "panel"}, {"name", "TaskPanel"}, {"parent", "canvas"}, {"active", false}, {"components", {{{"type", "CanvasGroup"}}}}},
              {{"id", "rows"}, {"name", "Rows"}, {"parent", "panel"}},
              {{"id", "row"}, {"name", "RowTemplate"}, {"parent", "canvas"}, {"active", false},
               {"components", {{{"type", "TaskUIData"}, {"Description", "rowText"}, {"TotalTxt", "rowTotal"}, {"CurrentTxt", "rowCurrent"}, {"DoneImage", "rowDone"}}}}},
              {{"id", "rowText"}, {"parent", "row"}, {"components", {{{"type", "Text"}}}}},
              {{"id", "rowTotal"}, {"parent", "row"}, {"components", {{{"type", "Text"}}}}},
              {{"id", "rowCurrent"}, {"parent", "row"}, {"components", {{{"type", "Text"}}}}},
              {{"id", "rowDone"}, {"parent", "row"}, {"active", false}},
              {{"id", "objective"}, {"name", "NewObjective"}, {"parent", "canvas"}, {"active", false}},
              {{"id", "noti"}, {"name", "NotiPanel"}, {"parent", "canvas"}, {"active", false}},
              {{"id", "notiText"}, {"parent", "noti"}, {"components", {{{"type", "Text"}}}}},
              {{"id", "price"}, {"name", "PriceNotice"}, {"parent", "canvas"}, {"active", false}, {"components", {{{"type", "Text"}}}}},
              {{"id", "taskBtn"}, {"name", "TaskButton"}, {"parent", "canvas"}, {"components", {{{"type", "Button"}}}}},
              {{"id", "manager"}, {"name", "TaskManager"},
               {"components", {{{"type", "TaskManager"}, {"taskPrefab", "row"}, {"TaskParent", "rows"}, {"NewObjectiveTxt", "objective"}, {"TaskPanel", "panel"},
                                {"NotiPanel", "noti"}, {"NotiTxt", "notiText"}, {"PriceNotiTxt", "price"}, {"TaskBtn", "taskBtn"}}}}},
              {{"id", "list"}, {"name", "List"},
               {"components", {{{"type", "TaskController"}, {"Tasks", tasks}, {"OnStartTask", Call("ListStarted")}, {"OnEndTask", Call("ListEnded")}}}}},
              {{"id", "other"}, {"name", "Other"}, {"components", {{{"type", "TaskController"}, {"Tasks", otherTasks}, {"OnEndTask", Call("OtherEnded")}}}}},
              {{"id", "log"}, {"name", "Log"}, {"components", {{{"type", "CallLog"}}}}}}}};
}

struct TaskManagerTest : ::testing::Test {
    World world;
    // Types and operations are looked up by the names used in the JSON, so CallLog must be
    // registered before a test loads its level.
    void SetUp() override {
        RegisterAllTypes();
        ComponentRegistry::Global()
            .Register<CallLog>("CallLog")
            .Operation("TaskDone", &CallLog::TaskDone)
            .Operation("ListStarted", &CallLog::ListStarted)
            .Operation("ListEnded", &CallLog::ListEnded)
            .Operation("OtherEnded", &CallLog::OtherEnded)
            .Operation("Step0", &CallLog::Step0)
            .Operation("Step1", &CallLog::Step1);
        InstallPlatform(world.runtime(), {world.DataDir(), true});
    }
    // The frame after loading runs before a test touches the level.
    void Load(const json& doc) {
        world.LoadJson(doc, "Level");
        world.Step();
    }
    // Dereferences the instance unchecked, so call it after Load. The helpers below likewise
    // expect their objects to exist.
    TaskManager& Manager() { return *TaskManager::Instance(); }
    TaskController& List(const std::string& name = "List") { return *world.Find(name)->GetComponent<TaskController>(); }
    std::vector<std::string>& Calls() { return world.Find("Log")->GetComponent<CallLog>()->calls; }
    long Count(const std::string& call) { return std::count(Calls().begin(), Calls().end(), call); }
    // Rows are addressed by the index of their task in the list, and the text is what the HUD
    // shows, not the task's own counter.
    std::string RowCurrent(std::size_t i) { return Manager().TempTaskPanels.at(i)->CurrentTxt->text; }
    bool RowDone(std::size_t i) { return Manager().TempTaskPanels.at(i)->DoneImage->ActiveSelf(); }
};

TEST_F(TaskManagerTest, CountsOneTaskToItsTotalAndEndsThreeSecondsLater) {
    Load(Hud(json::array({Task({7}, 3)})));
    List().StartTask();
    // Comparing the whole log also proves that starting a list completes and ends nothing.
    EXPECT_EQ(Calls(), std::vector<std::string>{"ListStarted"});
    EXPECT_TRUE(world.Find("TaskPanel")->ActiveSelf());
    ASSERT_EQ(Manager().TempTaskPanels.size(), 1u);
    EXPECT_EQ(Manager().TempTaskPanels[0]->Description->text, "Find the loot");
    EXPECT_EQ(Manager().TempTaskPanels[0]->TotalTxt->text, "3");
    EXPECT_EQ(RowCurrent(0), "0");
    // The row is checked before each message, so the done mark may appear with the third one and
    // no sooner.
    for (int expected = 1; expected <= 3; ++expected) {
        EXPECT_FALSE(RowDone(0));
        Manager().receiveMsgfromTask(7);
        EXPECT_EQ(RowCurrent(0), std::to_string(expected));
    }
    EXPECT_TRUE(RowDone(0));
    EXPECT_TRUE(List().Tasks[0].IsDone);
    EXPECT_EQ(Count("TaskDone"), 1);
    Manager().receiveMsgfromTask(7);  // the list is finished: ignored
    EXPECT_EQ(RowCurrent(0), "3");
    // 2.9 s and then 3.1 s bracket the delay of 3 s. The further 5 s would reveal a second end
    // event, for instance one set off by the extra message above.
    world.Advance(2.9);
    EXPECT_EQ(Count("ListEnded"), 0);
    world.Advance(0.2);
    EXPECT_EQ(Count("ListEnded"), 1);
    world.Advance(5);
    EXPECT_EQ(Count("ListEnded"), 1);
}

TEST_F(TaskManagerTest, SharedIdCountsForEveryTaskAndPastTheTotal) {
    // Both tasks list id 5. The first message brings them to 1 of 1 and 1 of 2, the second to 2 of
    // 1 and 2 of 2.
    Load(Hud(json::array({Task({5}, 1), Task({9, 5}, 2)})));
    List().StartTask();
    Manager().receiveMsgfromTask(5);
    EXPECT_TRUE(RowDone(0));
    EXPECT_FALSE(RowDone(1));
    EXPECT_EQ(RowCurrent(1), "1");
    EXPECT_EQ(Manager().TaskCompleteCounter, 1);
    Manager().receiveMsgfromTask(42);  // no task lists it
    EXPECT_EQ(RowCurrent(0), "1");
    Manager().receiveMsgfromTask(5);
    EXPECT_EQ(RowCurrent(0), "2");  // 2 of 1
    EXPECT_TRUE(RowDone(1));
    // One for each task: going past its total must not complete the first task a second time,
    // which would also upset the count of completed tasks that ends the list.
    EXPECT_EQ(Count("TaskDone"), 2);
    world.Advance(3.1);
    EXPECT_EQ(Count("ListEnded"), 1);
}

TEST_F(TaskManagerTest, EmptyListAndNoListIgnoreProgress) {
    Load(Hud(json::array()));
    // Before any list is loaded there is nothing to count.
    Manager().receiveMsgfromTask(1);
    EXPECT_EQ(Manager().ReturnCurrentTasksList(), nullptr);
    List().StartTask();
    // The getter tells the two states apart: null while no list is loaded, an empty list once one
    // is.
    ASSERT_NE(Manager().ReturnCurrentTasksList(), nullptr);
    EXPECT_TRUE(Manager().ReturnCurrentTasksList()->empty());
    Manager().receiveMsgfromTask(1);
    world.Advance(4);
    // With no tasks, zero done out of zero must not count as a finished list, even after more than
    // the 3 s delay.
    EXPECT_EQ(Count("ListEnded"), 0);
}

TEST_F(TaskManagerTest, ListLoadedAgainCountsTasksAlreadyDone) {
    Load(Hud(json::array({Task({1}, 1), Task({2}, 1)})));
    List().StartTask();
    Manager().receiveMsgfromTask(1);
    List().StartTask();  // loaded a second time: task 0 stays done
    // The counter has to be worked out again from the tasks already done. Starting from 0, task 2
    // would bring it to 1 of 2 and the list would never end; adding to the old value would count
    // task 1 twice.
    EXPECT_EQ(Manager().TaskCompleteCounter, 1);
    EXPECT_TRUE(RowDone(0));
    EXPECT_EQ(RowCurrent(0), "1");
    Manager().receiveMsgfromTask(2);
    world.Advance(3.1);
    EXPECT_EQ(Count("ListEnded"), 1);
    // A list whose tasks are all done ends at once when loaded again.
    List().StartTask();
    // The end is set off by the loading itself, with no message sent, but it still comes after the
    // usual 3 s.
    world.Advance(3.1);
    EXPECT_EQ(Count("ListEnded"), 2);
}

TEST_F(TaskManagerTest, EndEventGoesToTheListThatCompleted) {
    Load(Hud(json::array({Task({1}, 1)}), json::array({Task({2}, 1)})));
    List().StartTask();
    Manager().receiveMsgfromTask(1);
    world.Advance(1);
    // The other list becomes the current one at 1 s, while the end event of the first is still
    // waiting for its 3 s. That event must keep hold of the list that completed and not ask for
    // the current one when it fires.
    List("Other").StartTask();
    world.Advance(2.5);
    EXPECT_EQ(Count("ListEnded"), 1);
    EXPECT_EQ(Count("OtherEnded"), 0);
}

TEST_F(TaskManagerTest, NoticesHideAtTheirFixedTimes) {
    Load(Hud(json::array()));
    // The panel is authored inactive, so the tests rely on Find returning inactive objects too.
    GameObject* noti = world.Find("NotiPanel");
    Manager().GiveNotification("Find The Door Key");
    EXPECT_TRUE(noti->ActiveSelf());
    world.Advance(2);
    // A second notice replaces the text but does not extend the time. It comes at 2 s, is still up
    // at 3.9 s and is gone at 4.1 s, so it shows for about 2 s.
    Manager().GiveNotification("Second");
    EXPECT_EQ(world.Find("NotiPanel")->GetComponentInChildren<Text>()->text, "Second");
    world.Advance(1.9);
    EXPECT_TRUE(noti->ActiveSelf());
    world.Advance(0.2);  // 4 s after the first call
    EXPECT_FALSE(noti->ActiveSelf());

    Manager().PriceNotification("500");
    EXPECT_EQ(world.Find("PriceNotice")->GetComponent<Text>()->text, "500$");
    Manager().SetObjectiveTxt();
    EXPECT_TRUE(world.Find("NewObjective")->ActiveSelf());
    // The price and the objective notice were shown with no frame between them, so one pair of
    // checks at 2.9 s and 3.1 s covers the 3 s of both.
    world.Advance(2.9);
    EXPECT_TRUE(world.Find("NewObjective")->ActiveSelf());
    EXPECT_TRUE(world.Find("PriceNotice")->ActiveSelf());
    world.Advance(0.2);
    EXPECT_FALSE(world.Find("NewObjective")->ActiveSelf());
    EXPECT_FALSE(world.Find("PriceNotice")->ActiveSelf());
}

TEST_F(TaskManagerTest, NoticesStandStillWhilePaused) {
    Load(Hud(json::array()));
    Manager().GiveNotification("Find The Door Key");
    // With the time scale at 0, 10 s of advancing must use up none of the notice's 4 s. The scale
    // is shared by everything that runs, so it goes back to 1 before the rest of the test.
    Time::SetTimeScale(0);
    world.Advance(10);
    EXPECT_TRUE(world.Find("NotiPanel")->ActiveSelf());
    Time::SetTimeScale(1);
    world.Advance(4.1);
    EXPECT_FALSE(world.Find("NotiPanel")->ActiveSelf());
}

TEST_F(TaskManagerTest, PanelSlidesOpenAndClosedWithTheButtonLocked) {
    Load(Hud(json::array()));
    Transform& panel = world.Find("TaskPanel")->GetTransform();
    Button& button = *world.Find("TaskButton")->GetComponent<Button>();
    // The panel of this HUD has no authored position, so the test puts it at the closed place, x
    // -220. Open is x 310.
    panel.SetPosition({-220.0f, panel.Position().y, panel.Position().z});
    const float y = panel.Position().y;
    Manager().OpenPanel();
    // The button is locked by the call itself, before a frame has run, so a second press cannot
    // start another slide while the first is under way.
    EXPECT_FALSE(button.interactable);
    // 0.25 s falls in the middle of the slide; by 0.55 s it has ended and the button works again.
    world.Advance(0.25);
    EXPECT_GT(panel.Position().x, -220.0f);
    EXPECT_LT(panel.Position().x, 310.0f);
    world.Advance(0.3);
    EXPECT_NEAR(panel.Position().x, 310.0f, 1e-3);
    EXPECT_NEAR(panel.Position().y, y, 1e-3);  // only x moves
    EXPECT_TRUE(Manager().IsOpened);
    EXPECT_TRUE(button.interactable);
    Manager().OpenPanel();
    world.Advance(0.55);
    EXPECT_NEAR(panel.Position().x, -220.0f, 1e-3);
    EXPECT_FALSE(Manager().IsOpened);
    // AutoOpen opens from either state.
    Manager().IsOpened = true;
    Manager().AutoOpen();
    world.Advance(0.55);
    EXPECT_NEAR(panel.Position().x, 310.0f, 1e-3);
    EXPECT_TRUE(Manager().IsOpened);
    // True fades the panel out, to alpha 0, and false brings it back. Both take effect without a
    // frame in between.
    Manager().TaskBgFade(true);
    EXPECT_EQ(world.Find("TaskPanel")->GetComponent<CanvasGroup>()->alpha, 0.0f);
    Manager().TaskBgFade(false);
    EXPECT_EQ(world.Find("TaskPanel")->GetComponent<CanvasGroup>()->alpha, 1.0f);
}

// A manager saved with its state (open panel, a list already set) loads with it and goes on.
TEST_F(TaskManagerTest, AuthoredStateLoadsAndCarriesOn) {
    json doc = Hud(json::array({Task({1}, 1)}));
    // Only the manager's entry is changed; the rest of the level stays as Hud built it. The list
    // is given by its object id, like other references in the document.
    for (auto& o : doc["objects"])
        if (o["id"] == "manager") {
            json& c = o["components"][0];
            c["IsOpened"] = true;
            c["taskController"] = "list";
            c["TempTaskPanels"] = json::array();
            c["TaskCompleteCounter"] = 0;
        }
    Load(doc);
    EXPECT_EQ(Manager().taskController.Get(), &List());
    // StartTask is not called in this test and the manager was saved without rows, so progress has
    // to count from the loaded list alone.
    Manager().receiveMsgfromTask(1);
    EXPECT_TRUE(List().Tasks[0].IsDone);
    EXPECT_EQ(Manager().TaskCompleteCounter, 1);
    world.Advance(3.1);
    EXPECT_EQ(Count("ListEnded"), 1);
    // Authored open: the first press closes it.
    Transform& panel = world.Find("TaskPanel")->GetTransform();
    // The loaded IsOpened decides the direction, so this press slides the panel to -220 though
    // nothing opened it during the test.
    Manager().OpenPanel();
    world.Advance(0.55);
    EXPECT_NEAR(panel.Position().x, -220.0f, 1e-3);
    EXPECT_FALSE(Manager().IsOpened);
}

TEST_F(TaskManagerTest, FirstLiveManagerStays) {
    Load(Hud(json::array()));
    TaskManager* first = TaskManager::Instance();
    // The second manager is added while the first is alive, and must not take over as the
    // instance.
    world.Create("Second").AddComponent<TaskManager>();
    EXPECT_EQ(TaskManager::Instance(), first);
}

// One-time tutorial prompts, stored per level.
TEST_F(TaskManagerTest, OneTimeTaskFiresEachStepOnceAndRemembersTheLevel) {
    // The level number is part of the key under which completion is stored, here
    // OneTimeTaskLevel3.
    PlayerPrefs::SetInt("Activity", 3);
    json steps = json::array({{{"tutorialStartEvent", Call("Step0")}}, {{"tutorialStartEvent", Call("Step1")}}});
    json doc = Hud(json::array());
    doc["objects"].push_back({{"id", "tut"}, {"name", "Tutorial"}, {"components", {{{"type", "OneTimeTask"}, {"oneTimeTutorial", steps}}}}});
    Load(doc);
    auto& tutorial = *world.Find("Tutorial")->GetComponent<OneTimeTask>();
    tutorial.IterateTask();
    // Completion is stored with the last step, not the first, so a player who leaves halfway gets
    // the prompts again.
    EXPECT_EQ(PlayerPrefs::GetInt("OneTimeTaskLevel3"), 0);
    tutorial.IterateTask();
    EXPECT_EQ(PlayerPrefs::GetInt("OneTimeTaskLevel3"), 1);
    tutorial.IterateTask();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Step0", "Step1"}));
    // A replay of the level (a fresh component) fires nothing; another level is not affected.
    tutorial.counter = 0;
    tutorial.IterateTask();
    EXPECT_EQ(Calls().size(), 2u);
    // The level is read on each call and not kept from the start: the same component, with its
    // counter at 0, fires its first step again for level 4.
    PlayerPrefs::SetInt("Activity", 4);
    tutorial.IterateTask();
    EXPECT_EQ(Calls().back(), "Step0");
}

TEST_F(TaskManagerTest, OneTimeTaskThatCanShowAgainStartsOverAndStoresNothing) {
    json steps = json::array({{{"tutorialStartEvent", Call("Step0")}}, {{"tutorialStartEvent", Call("Step1")}}});
    json doc = Hud(json::array());
    doc["objects"].push_back({{"id", "tut"}, {"name", "Tutorial"}, {"components", {{{"type", "OneTimeTask"}, {"oneTimeTutorial", steps}, {"canShowAgain", true}}}}});
    Load(doc);
    auto& tutorial = *world.Find("Tutorial")->GetComponent<OneTimeTask>();
    for (int i = 0; i < 3; ++i) tutorial.IterateTask();
    // Three calls on two steps: after Step1 the counter wraps round and Step0 fires again.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Step0", "Step1", "Step0"}));
    // Activity is not set in this test, so the key to look for is the one for level 0.
    EXPECT_FALSE(PlayerPrefs::HasKey("OneTimeTaskLevel0"));
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// The level HUD's task panel as authored (canvas units of a 1920x1080 reference, top-left
// corner), on the default 1280x720 screen.
json PanelHud(int tasks) {
    json list = json::array();
    for (int i = 0; i < tasks; ++i) list.push_back({{"TaskID", {i + 1}}, {"Description", "Task " + std::to_string(i + 1)}, {"TotalCount", 1}});
    // Both anchors are the same point, so sizeDelta is the rectangle's full size and does not
    // depend on the parent's.
    auto rect = [](json anchor, json pos, json size) {
        return json{{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor}, {"anchoredPosition", pos}, {"sizeDelta", size}};
    };
    return {{"objects",
             {{{"id", "canvas"}, {"name", "Hud"}, {"components", {{{"type", "Canvas"}, {"referenceResolution", {1920, 1080}}}}}},
              {{"id", "panel"}, {"name", "TaskPanel"}, {"parent", "canvas"}, {"active", false},
               {"components", {rect({0, 1}, {-330, -330}, {470, 280}), {{"type", "CanvasGroup"}}}}},
              {{"id", "rows"}, {"name", "Rows"}, {"parent", "panel"}, {"components", {rect({0.5, 1}, {0, -110}, {440, 70})}}},
              {{"id", "row"}, {"name", "RowTemplate"}, {"parent", "rows"}, {"active", false},
               {"components", {rect({0.5, 1}, {0, -35}, {440, 70}), {{"type", "TaskUIData"}, {"Description", "rowText"}}}}},
              {{"id", "rowText"}, {"parent", "row"}, {"components", {{{"type", "Text"}}}}},
              {{"id", "manager"}, {"name", "TaskManager"}, {"components", {{{"type", "TaskManager"}, {"taskPrefab", "row"}, {"TaskParent", "rows"}, {"TaskPanel", "panel"}}}}},
              {{"id", "list"}, {"name", "List"}, {"components", {{{"type", "TaskController"}, {"Tasks", list}}}}}}}};
}

// A long list (the last house has 13 tasks) is shrunk to fit the screen below the panel's top;
// a short one keeps its rows at full height, one row height apart.
TEST(TaskPanel, EveryRowOfALongListStaysOnA1280x720Screen) {
    // A row of 70 units is 70 * 720 / 1080, about 46.7 px, on this screen. Three take 140 px;
    // thirteen would take about 607 px, more than is left below the place where the rows begin.
    struct Case {
        int tasks;
        bool shrunk;
    } cases[] = {{3, false}, {13, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.tasks);
        // Each case gets a world of its own, so the manager and its rows belong to the list being
        // measured.
        World world;
        RegisterAllTypes();
        world.LoadJson(PanelHud(c.tasks), "Level");
        world.Step();
        world.Find("List")->GetComponent<TaskController>()->StartTask();
        world.Step();
        auto& rows = TaskManager::Instance()->TempTaskPanels;
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.tasks));
        // Holds the lower edge of the row above, since y grows upwards and the rows go down. It
        // begins just over the screen's 720 px, so the first row is checked against the top of the
        // screen.
        float lastTop = 721;
        for (auto& r : rows) {
            const Rect s = RectTransform::Of(r->GetGameObject()).screenRect();
            EXPECT_GE(s.y, 0.0f) << r->Description->text;
            EXPECT_LE(s.yMax(), lastTop + 0.01f) << r->Description->text << " overlaps the row above";
            // For a shrunk list the tolerance of 100 makes this check pass for any sensible
            // height; the one below takes over and wants at least 1 px less than a full row.
            EXPECT_NEAR(s.height, 70.0f * 720 / 1080, c.shrunk ? 100.0f : 0.01f);
            if (c.shrunk) {
                EXPECT_LT(s.height, 70.0f * 720 / 1080 - 1);
            }
            lastTop = s.y;
        }
    }
}

}  // namespace
}  // namespace engine::testing
