/*
 * Collects content mistakes as readable messages instead of stopping at the first. CheckFile walks
 * the built objects for unset references and empty calls, gathers the progress ids that task lists
 * wait for, then searches the raw document for ids that are sent and compares the two sets.
 * CheckLevelTable works from files alone and matches each level with its scene file and the build
 * list. Both append to the caller's list and don't clear it, so one list can gather the results of
 * many files.
 */
#include "frontend/ScreenChecks.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/io/JsonFile.h"
#include "engine/ui/Button.h"
#include "frontend/LevelSelection.h"
#include "frontend/Loading_Manager.h"
#include "frontend/MainMenu_.h"
#include "frontend/Resources_Loader.h"
#include "frontend/VexLoading.h"
#include "gameplay/TaskController.h"
#include "gameplay/TaskManager.h"
#include "gameplay/TaskUIData.h"
#include "gameplay/UIManager.h"

namespace {

// Holds references to the caller's file name and problem list, so it must not outlive the
// CheckFile call that makes it.
struct Reporter {
    const std::string& file;
    std::vector<std::string>& problems;
    void operator()(const engine::GameObject& go, const std::string& what) const {
        problems.push_back(file + ": object '" + go.Name() + "': " + what);
    }
};

// The loader already refuses a call whose target lacks its component or operation; a call
// without a target loads but does nothing when the control is pressed.
void CheckCalls(const Reporter& bad, const engine::GameObject& go, const engine::Event& event, const std::string& what) {
    // The position goes into the message, for example "onClick[1] (Play) has no target", so the
    // call can be found among several on one button.
    for (std::size_t i = 0; i < event.persistentCalls.size(); ++i)
        if (!event.persistentCalls[i].target)
            bad(go, what + "[" + std::to_string(i) + "] (" + event.persistentCalls[i].operation + ") has no target");
}

// Every integer progress id the file sends (a call of receiveMsgfromTask) or carries (a field
// "TaskID" holding one id, as interactables do).
void CollectSentIds(const nlohmann::json& j, std::set<int>& out) {
    // Recursion goes through arrays and objects alike; any other value ends it, so calls are found
    // at any depth.
    if (j.is_array()) {
        for (auto& e : j) CollectSentIds(e, out);
        return;
    }
    if (!j.is_object()) return;
    if (j.value("operation", "") == "receiveMsgfromTask" && j.contains("arg") && j["arg"].is_number_integer()) out.insert(j["arg"].get<int>());
    // The integer test leaves out task entries, whose TaskID is a list. Otherwise an id that a
    // task merely waits for would count as sent.
    if (j.contains("type") && j.contains("TaskID") && j["TaskID"].is_number_integer()) out.insert(j["TaskID"].get<int>());
    for (auto& [key, value] : j.items()) CollectSentIds(value, out);
}

}  // namespace

void ScreenChecks::CheckFile(const std::string& file, const nlohmann::json& doc, const std::vector<engine::GameObject*>& objects,
                             std::vector<std::string>& problems) {
    const Reporter bad{file, problems};
    // Shared by all task lists of the file, so an id counts as listed whichever TaskController
    // holds it.
    std::set<int> listed;
    bool hasLists = false;
    for (engine::GameObject* go : objects) {
        for (auto* b : go->GetComponents<engine::Button>()) CheckCalls(bad, *go, b->onClick, "onClick");
        for (auto* list : go->GetComponents<TaskController>()) {
            hasLists = true;
            for (std::size_t i = 0; i < list->Tasks.size(); ++i) {
                const ControlTask& t = list->Tasks[i];
                const std::string task = "Tasks[" + std::to_string(i) + "]";
                if (t.TaskID.empty()) bad(*go, task + " lists no task id, so it can never be done");
                if (t.TotalCount < 1) bad(*go, task + ".TotalCount must be at least 1");
                // Ids are gathered even from a task with a bad TotalCount, so that mistake doesn't
                // also raise a false "no task lists it".
                for (int id : t.TaskID) listed.insert(id);
            }
            CheckCalls(bad, *go, list->OnEndTask, "OnEndTask");
        }
        for (auto* m : go->GetComponents<TaskManager>()) {
            auto* row = m->taskPrefab.Get();
            // The else matters: the prefab's component can be looked up only once the prefab is
            // known to be set.
            if (!row) bad(*go, "TaskManager.taskPrefab is not set");
            else if (!row->GetComponent<TaskUIData>()) bad(*go, "TaskManager.taskPrefab has no TaskUIData");
            if (!m->TaskParent) bad(*go, "TaskManager.TaskParent is not set");
            if (!m->TaskPanel) bad(*go, "TaskManager.TaskPanel is not set");
        }
        for (auto* ui : go->GetComponents<UIManager>()) {
            if (!ui->completedPanel) bad(*go, "UIManager.completedPanel is not set");
            if (!ui->failedPanel) bad(*go, "UIManager.failedPanel is not set");
            if (!ui->pausedPanel) bad(*go, "UIManager.pausedPanel is not set");
        }
        for (auto* l : go->GetComponents<Loading_Manager>())
            if (!l->Loading_Panel) bad(*go, "Loading_Manager.Loading_Panel is not set");
        for (auto* v : go->GetComponents<VexLoading>()) {
            if (!v->Loading) bad(*go, "VexLoading.Loading is not set");
            if (!v->ClickForContinue) bad(*go, "VexLoading.ClickForContinue is not set");
        }
        for (auto* s : go->GetComponents<LevelSelection>())
            for (std::size_t i = 0; i < s->levels.size(); ++i)
                if (!s->levels[i]) bad(*go, "LevelSelection.levels[" + std::to_string(i) + "] is not set");
        // The size is tested first, so the two index reads run only when both entries exist.
        for (auto* menu : go->GetComponents<MainMenu_>())
            if (menu->soundOnOff.size() != 2 || !menu->soundOnOff[0] || !menu->soundOnOff[1])
                bad(*go, "MainMenu_.soundOnOff needs the two sound objects (on, off)");
    }
    // Without a task list in this file there is nothing to compare with; a prefab may send ids
    // that a list elsewhere waits for.
    if (!hasLists) return;
    std::set<int> sent;
    CollectSentIds(doc, sent);
    // With 3 and 5 sent and only 3 listed, 5 is reported, once however often it is sent. The
    // reverse, an id listed but not sent, isn't reported.
    for (int id : sent)
        if (!listed.count(id)) problems.push_back(file + ": progress id " + std::to_string(id) + " is sent but no task lists it");
}

void ScreenChecks::CheckLevelTable(const std::filesystem::path& contentDir, const std::vector<std::string>& buildScenes,
                                   std::vector<std::string>& problems) {
    const auto file = contentDir / "resources" / (std::string(Resources_Loader::kResourceName) + ".prefab.json");
    // With an error code, exists returns false on a failed lookup instead of throwing, so such a
    // failure reads as a missing file.
    std::error_code ec;
    // Content without a start-up resource has no level table to check.
    if (!std::filesystem::exists(file, ec)) return;
    nlohmann::json doc;
    // An unreadable file becomes one more problem in the list, so the rest of the validation can
    // go on.
    try {
        doc = engine::JsonFile::Read(file);
    } catch (const std::exception& e) {
        problems.push_back(e.what());
        return;
    }
    if (!doc.contains("objects") || !doc["objects"].is_array()) return;  // the prefab check reports its shape
    for (auto& o : doc["objects"]) {
        if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) continue;
        for (auto& c : o["components"]) {
            // Other components are passed over, as is a SceneDataHandler whose scenesData is
            // absent or not an array.
            if (!c.is_object() || c.value("type", "") != "SceneDataHandler" || !c.contains("scenesData") || !c["scenesData"].is_array()) continue;
            const auto& table = c["scenesData"];
            if (table.empty()) problems.push_back(file.string() + ": the level table is empty");
            for (std::size_t i = 0; i < table.size(); ++i) {
                // An entry that isn't an object gets an empty name and still goes through the
                // checks below, so its index appears in the message.
                const std::string name = table[i].is_object() ? table[i].value("SceneName", "") : "";
                const std::string where = file.string() + ": level " + std::to_string(i) + " (scene '" + name + "')";
                // The build list is consulted only when the scene file exists, so a level yields
                // at most one of the two messages.
                if (!std::filesystem::exists(contentDir / "scenes" / (name + ".scene.json"), ec)) problems.push_back(where + " has no scene file");
                else if (std::find(buildScenes.begin(), buildScenes.end(), name) == buildScenes.end())
                    problems.push_back(where + " is not in the build list");
            }
        }
    }
}
