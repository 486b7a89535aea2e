// A house with 2,000 interactables around the player: one headless frame of the detection ray
// (every third frame), the interactables' reactions to the action button pressed every 20 frames,
// task progress and the HUD with its task rows, while the view turns so detections keep changing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "gameplay/Player_Detection.h"
#include "gameplay/TaskController.h"
#include "gameplay/TaskManager.h"
#include "gameplay/UIManager.h"

namespace {

using namespace engine;
using nlohmann::json;

std::string Numbered(const char* prefix, int n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

// The anchors and the pivot all sit at 0.5, so x and y are offsets from the parent's centre to the
// rect's own centre, and w and h are its plain size.
json Rect(float x, float y, float w, float h) {
    return {{"type", "RectTransform"}, {"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"pivot", {0.5, 0.5}},
            {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

// Objects refer to each other by id, both as "parent" and in component fields such as UiRef or
// taskPrefab, and some name an id that is only added further down. Renaming an id means changing
// every place that uses it. The nested braces matter too: the outer pair round "components" makes
// a list, even for a single component.
json House(int interactables) {
    json o = json::array();
    // The box is 1 thick and centred at -0.5, so its top lies at y = 0; it reaches 100 m each way,
    // well past the outermost ring.
    o.push_back({{"id", "floor"}, {"transform", {{"position", {0, -0.5, 0}}}},
                 {"components", {{{"type", "BoxCollider"}, {"size", {200, 1, 200}}}}}});
    o.push_back({{"id", "cam"}, {"name", "MainCamera"}, {"transform", {{"position", {0, 1.5, 0}}}},
                 {"components", {{{"type", "Camera"}},
                                 {{"type", "Player_Detection"}, {"DetectLayer", 1 << 30},
                                  {"UiRef", {{"CrossTxt", "caption"}, {"CrossHair", "crosshair"}, {"ItemHolder", "hand"}}}}}}});
    o.push_back({{"id", "hand"}, {"parent", "cam"}, {"transform", {{"position", {0.25, -0.25, 0.6}}}}});
    o.push_back({{"id", "hud"}, {"components", {{{"type", "Canvas"}}}}});
    o.push_back({{"id", "crosshair"}, {"parent", "hud"}, {"components", {Rect(0, 0, 24, 24), {{"type", "Image"}}}}});
    o.push_back({{"id", "caption"}, {"parent", "hud"}, {"components", {Rect(0, -120, 600, 70), {{"type", "Text"}, {"fontSize", 48}}}}});
    // Starts inactive, so the benchmark's ActiveSelf check holds back presses until the button has
    // been shown.
    o.push_back({{"id", "action"}, {"name", "ActionButton"}, {"parent", "hud"}, {"active", false},
                 {"components", {Rect(600, -300, 170, 170), {{"type", "Image"}}, {{"type", "Button"}}}}});
    o.push_back({{"id", "notice"}, {"parent", "hud"}, {"active", false}, {"components", {Rect(0, 300, 800, 100), {{"type", "Image"}}}}});
    o.push_back({{"id", "noticeText"}, {"parent", "notice"}, {"components", {Rect(0, 0, 800, 100), {{"type", "Text"}}}}});
    o.push_back({{"id", "rows"}, {"parent", "hud"}, {"components", {Rect(-700, 300, 400, 400)}}});
    // The row that TaskManager gets as taskPrefab. It stays inactive as a template, and its three
    // text fields point at the child objects below.
    o.push_back({{"id", "row"}, {"parent", "hud"}, {"active", false},
                 {"components", {Rect(0, 0, 400, 60), {{"type", "TaskUIData"}, {"Description", "rowText"}, {"CurrentTxt", "rowCurrent"}, {"TotalTxt", "rowTotal"}}}}});
    o.push_back({{"id", "rowText"}, {"parent", "row"}, {"components", {Rect(-100, 0, 200, 60), {{"type", "Text"}}}}});
    o.push_back({{"id", "rowCurrent"}, {"parent", "row"}, {"components", {Rect(100, 0, 80, 60), {{"type", "Text"}}}}});
    o.push_back({{"id", "rowTotal"}, {"parent", "row"}, {"components", {Rect(180, 0, 80, 60), {{"type", "Text"}}}}});
    o.push_back({{"id", "ui"}, {"components", {{{"type", "UIManager"}, {"ActionButton", "action"}}}}});
    o.push_back({{"id", "tasks"},
                 {"components", {{{"type", "TaskManager"}, {"taskPrefab", "row"}, {"TaskParent", "rows"}, {"NotiPanel", "notice"}, {"NotiTxt", "noticeText"}}}}});
    json list = json::array();
    // Task ids run from 1 to 5, the same range the interactables' TaskID cycles through. The huge
    // TotalCount keeps a task from reaching its total during a run.
    for (int k = 0; k < 5; ++k)
        list.push_back({{"TaskID", {k + 1}}, {"Description", Numbered("Task ", k + 1)}, {"TotalCount", 1000000000}});
    o.push_back({{"id", "list"}, {"components", {{{"type", "TaskController"}, {"Tasks", list}}}}});

    // Rings of fixtures and loot around the player, every kind in turn, from 1.5 m outwards.
    const char* kinds[] = {"Pickables", "Drawer", "Clock", "CatBed", "Door", "Remote", "BasketBall", "WaterDispencer"};
    // Each ring holds 100 items 3.6 degrees apart, is 1 m wider than the last and is turned a
    // further half step, so its items stand in the gaps of the ring before. Item 150 is on ring 1
    // at 50 * 3.6 + 1.8 = 181.8 degrees and 2.5 m; its kind is 150 % 8 = 6, "BasketBall". With
    // 2,000 items the last ring is at 20.5 m.
    for (int i = 0; i < interactables; ++i) {
        const int ring = i / 100;
        const float yaw = static_cast<float>(i % 100) * 3.6f + static_cast<float>(ring) * 1.8f;
        const float r = 1.5f + static_cast<float>(ring) * 1.0f;
        const float a = yaw * 3.14159265f / 180.0f;
        const std::string kind = kinds[i % 8];
        // Kinds repeat every 8 items and task ids every 5, so 40 items in a row cover each pairing
        // of kind and task once.
        json c = {{"type", kind}, {"ItemName", Numbered("Item ", i)}, {"TaskID", 1 + i % 5}};
        if (kind == "Pickables") c["Reusable"] = true;
        if (kind == "Drawer") c["OpenOffset"] = {0, 0, 0.1};
        if (kind == "Clock") c["MoveOffset"] = {0, 0.01, 0};
        // Doors are the items with i % 8 == 4, so this is true for every second one: 4, 20 and 36
        // get true, 12 and 28 false.
        if (kind == "Door") c["IsKeyFound"] = i % 16 == 4;
        // On the first ring neighbours are only about 0.09 m apart while the boxes are 0.4 m wide,
        // so they overlap. Kinematic bodies stay where they are placed instead of being pushed
        // apart.
        json comps = {{{"type", "BoxCollider"}, {"size", {0.4, 0.4, 0.4}}}, {{"type", "Rigidbody"}, {"isKinematic", true}}, c};
        // Angle 0 lies on +z and 90 degrees on +x. The height of 1.5 is the camera's, so a level
        // view meets the boxes at their middle.
        o.push_back({{"id", Numbered("i", i)},
                     {"transform", {{"position", {r * std::sin(a), 1.5, r * std::cos(a)}}}},
                     {"components", comps}});
    }
    return {{"objects", o}};
}

RuntimeOptions Options() {
    RuntimeOptions o;
    o.contentDir = TALLOWBY_CONTENT_DIR;
    return o;
}

void BM_HouseFrameWithDetectionTasksAndHud(benchmark::State& state) {
    RegisterAllTypes();
    Runtime rt(Options());
    rt.Scenes().LoadSceneFromJson(House(static_cast<int>(state.range(0))), "House", LoadSceneMode::Single);
    // One frame before the lookups and the timed loop, so that first-frame work such as Start is
    // not measured.
    rt.Tick(1.0 / 60);
    auto* tasks = TaskManager::Instance();
    auto* list = FindObjectOfType<TaskController>();
    auto* detection = Player_Detection::Instance();
    auto* ui = UIManager::Instance();
    // The loop below uses these pointers unchecked, so all of them have to be present here.
    // SkipWithError does not leave the function by itself, hence the return.
    if (!tasks || !list || !detection || !ui || !ui->ActionButton) {
        state.SkipWithError("the house did not load its detection, HUD and task list");
        return;
    }
    tasks->GetTaskData(list);
    // Player_Detection sits on the camera object, so turning its transform turns the view.
    Transform& cam = detection->GetTransform();
    float yaw = 0;
    long frame = 0, presses = 0, detected = 0;
    for (auto _ : state) {
        // At 0.7 degrees a frame the view passes an item of a given ring about every five frames
        // and comes full circle in about 514. It is set before the tick so that the frame works
        // with the new direction.
        yaw += 0.7f;
        cam.SetEulerAngles({0, yaw, 0});
        rt.Tick(1.0 / 60);
        if (detection->CurrentDetectedItem) ++detected;
        // The increment stands first in the condition, so frames are counted whether or not the
        // button is showing. A 20th frame with the button hidden is passed over, not made up for
        // later.
        if (++frame % 20 == 0 && ui->ActionButton->GetGameObject().ActiveSelf()) {
            ui->ActionButton->Press();
            ++presses;
        }
    }
    // Summed from the same list that was handed to GetTaskData.
    long progress = 0;
    for (const auto& t : list->Tasks) progress += t.CurrentCount;
    state.counters["detected_share"] = frame ? static_cast<double>(detected) / static_cast<double>(frame) : 0.0;
    // Presses and progress are totals of the run and grow with its iterations; only detected_share
    // can be compared directly between runs.
    state.counters["presses"] = static_cast<double>(presses);
    state.counters["progress"] = static_cast<double>(progress);
}
BENCHMARK(BM_HouseFrameWithDetectionTasksAndHud)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The same frame in the same house without the detection: what the rest of the frame costs.
void BM_HouseFrameWithoutDetection(benchmark::State& state) {
    RegisterAllTypes();
    Runtime rt(Options());
    rt.Scenes().LoadSceneFromJson(House(static_cast<int>(state.range(0))), "House", LoadSceneMode::Single);
    rt.Tick(1.0 / 60);
    auto* detection = Player_Detection::Instance();
    if (!detection) {
        state.SkipWithError("no detection in the house");
        return;
    }
    // Only the component is switched off. The camera object stays and still turns each frame, so
    // the cost of moving it remains in the figure.
    detection->SetEnabled(false);
    Transform& cam = detection->GetTransform();
    float yaw = 0;
    for (auto _ : state) {
        yaw += 0.7f;
        cam.SetEulerAngles({0, yaw, 0});
        rt.Tick(1.0 / 60);
    }
}
BENCHMARK(BM_HouseFrameWithoutDetection)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The largest house (Level4) with N more interactables beside it (a box collider, a kinematic body,
// a mesh and a pickable each): loading it from its parsed document and unloading it again, timed
// apart (load_ms, unload_ms). Both should grow with N in a straight line.
json Level4WithExtras(int extras) {
    // A file that cannot be opened leaves nothing to read, and json::parse then throws.
    std::ifstream in(std::string(TALLOWBY_CONTENT_DIR) + "/scenes/Level4.scene.json");
    json doc = json::parse(in);
    for (int i = 0; i < extras; ++i) {
        // A grid with 100 extras to a row, 0.3 m apart, starting from -15 on both axes: extra 250
        // is in column 50 of row 2, at x = 0 and z = -14.4. At a scale of 0.2 they leave gaps of
        // 0.1 m, and 10,000 of them fill a square up to 14.7.
        const float x = static_cast<float>(i % 100) * 0.3f - 15.0f, z = static_cast<float>(i / 100) * 0.3f - 15.0f;
        doc["objects"].push_back({{"id", Numbered("extra", i)},
                                  {"name", Numbered("Extra", i)},
                                  {"transform", {{"position", {x, 0.8, z}}, {"scale", {0.2, 0.2, 0.2}}}},
                                  {"components", {{{"type", "BoxCollider"}, {"size", {1, 1, 1}}},
                                                  {{"type", "Rigidbody"}, {"isKinematic", true}},
                                                  {{"type", "MeshRenderer"}, {"mesh", "Cube"}},
                                                  {{"type", "Pickables"}, {"ItemName", Numbered("Extra ", i)}, {"TaskID", 1}}}}});
    }
    return doc;
}

void BM_LoadAndUnloadLevel4WithExtraInteractables(benchmark::State& state) {
    RegisterAllTypes();
    // Built once, outside the loop, so neither reading the file nor parsing it counts towards
    // load_ms.
    const json doc = Level4WithExtras(static_cast<int>(state.range(0)));
    Runtime rt(Options());
    rt.Tick(1.0 / 60);
    double load = 0, unload = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.Scenes().LoadSceneFromJson(doc, "Level4", LoadSceneMode::Additive);
        const auto t1 = std::chrono::steady_clock::now();
        // The name has to match the one given to the load, as the result is dereferenced.
        // Unloading in each round also keeps additive copies from piling up.
        rt.Scenes().UnloadScene(*rt.Scenes().GetSceneByName("Level4"));
        const auto t2 = std::chrono::steady_clock::now();
        // Both spans share t1, so together they cover the whole timed part of the iteration.
        load += std::chrono::duration<double, std::milli>(t1 - t0).count();
        unload += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.PauseTiming();
        rt.Tick(1.0 / 60);  // the runtime settles what was unloaded at the end of a frame
        state.ResumeTiming();
    }
    state.counters["load_ms"] = load / static_cast<double>(state.iterations());
    state.counters["unload_ms"] = unload / static_cast<double>(state.iterations());
}
// The iteration count is fixed at three for each size, so load_ms and unload_ms are means of three
// rounds.
BENCHMARK(BM_LoadAndUnloadLevel4WithExtraInteractables)->ArgName("extra")->Arg(0)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
