// The player's body at run time: one frame of the controller walking and looking in a house of
// 1,000 static colliders with a detection ray every third frame, and a whole headless minute.
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>

#include <unistd.h>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/RunSetup.h"
#include "app/ScriptPlayer.h"
#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "player/Controller.h"

namespace {

using namespace engine;
using nlohmann::json;

// Builds "<prefix><n>" without the literal-plus-string form that GCC 12 warns about in optimised builds.
std::string Numbered(const char* prefix, int n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

constexpr int kInteractableLayer = 30;

json House(int boxes) {
    json objects = json::array();
    objects.push_back({{"id", "floor"},
                       {"transform", {{"position", {0, -0.5, 0}}}},
                       {"components", {{{"type", "BoxCollider"}, {"size", {400, 1, 400}}}}}});
    // Furniture in a grid, leaving a corridor along x = 0 for the walk. The pieces lining the
    // corridor and every third other one are tall interactables on layer 30, the detection ray's
    // layer, reaching up to eye height, so the ray hits whenever the player looks to a side.
    for (int i = 1; i < boxes; ++i) {
        float x = static_cast<float>((i % 40) - 20) * 5.0f + 2.5f;
        float z = static_cast<float>(i / 40) * 5.0f - 60.0f;
        const bool lining = std::abs(x) < 3.0f;  // cupboards along the corridor, nearly closing its sides
        const bool interactable = lining || i % 3 == 0;
        const float height = interactable ? 2.5f : 1.0f;
        json box = {{"id", Numbered("b", i)},
                    {"transform", {{"position", {x, height / 2, z}}}},
                    {"components", {{{"type", "BoxCollider"}, {"size", {1, height, lining ? 4 : 1}}}}}};
        if (interactable) box["layer"] = kInteractableLayer;
        objects.push_back(box);
    }
    return {{"objects", objects}};
}

RuntimeOptions Options() {
    RuntimeOptions o;
    o.contentDir = TALLOWBY_CONTENT_DIR;
    return o;
}

void BM_ControllerFrameWithDetectionRay(benchmark::State& state) {
    RegisterAllTypes();
    Runtime rt(Options());
    rt.Scenes().LoadSceneFromJson(House(1000), "House", LoadSceneMode::Single);
    rt.Scenes().LoadSceneNow("Controller", LoadSceneMode::Additive);
    auto& input = rt.Get<InputSystem>();
    input.SetAxisRaw("Vertical", 1);
    input.SetAxisRaw("Mouse X", 0.002f);
    for (int i = 0; i < 30; ++i) rt.Tick(1.0 / 60);
    Controller* c = Controller::Instance();
    if (!c || !c->MainCamera) {
        state.SkipWithError("the player rig has no controller with a camera");
        return;
    }
    Transform& cam = c->MainCamera->GetTransform();
    int frame = 0;
    long rays = 0, hits = 0;
    for (auto _ : state) {
        input.SetAxisRaw("Mouse X", 0.002f);
        rt.Tick(1.0 / 60);
        if (++frame % 3 == 0) {
            // From the player's eye along the view, as the crosshair detection casts it.
            RaycastHit hit;
            const bool hitSomething = Physics::Raycast(Ray(cam.Position(), cam.Forward()), hit, 3.0f, 1 << kInteractableLayer);
            benchmark::DoNotOptimize(hitSomething);
            ++rays;
            hits += hitSomething;
        }
        // Walk back and forth along the corridor so the body stays among the furniture.
        if (frame % 600 == 0) input.SetAxisRaw("Vertical", frame % 1200 == 0 ? 1.0f : -1.0f);
    }
    // The share of detection rays that found an interactable: the figure includes real hits.
    state.counters["ray_hits"] = rays > 0 ? static_cast<double>(hits) / static_cast<double>(rays) : 0.0;
}
BENCHMARK(BM_ControllerFrameWithDetectionRay)->Unit(benchmark::kMicrosecond);

void BM_HeadlessMinuteOfWalkingAndLooking(benchmark::State& state) {
    RegisterAllTypes();
    json events = json::array();
    for (int s = 0; s < 60; s += 4) {
        events.push_back({{"t", s + 0.5}, {"axis", "Vertical"}, {"value", s % 8 == 0 ? 1 : -1}, {"for", 3.0}});
        events.push_back({{"t", s + 1.0}, {"axis", "Mouse X"}, {"value", 0.01}, {"for", 0.5}});
        events.push_back({{"t", s + 2.0}, {"axis", "Mouse Y"}, {"value", 0.005}, {"for", 0.5}});
        events.push_back({{"t", s + 3.0}, {"press", "Jump"}});
    }
    json script = {{"events", events}};
    // The program's own start-up, as `tallowby --headless --scene TestHouse` does it: the services,
    // the ad layer, the preferences and save in a data folder, then the start scene.
    const std::filesystem::path data = std::filesystem::temp_directory_path() / ("player_bench_" + std::to_string(::getpid()));
    const CommandLine cl = CommandLine::Parse({"--headless", "--scene", "TestHouse", "--content", TALLOWBY_CONTENT_DIR,
                                               "--data-dir", data.string()});
    for (auto _ : state) {
        auto run = RunSetup::Create(cl, true);
        if (!run || !RunSetup::LoadStartScene(cl, *run->runtime)) {
            state.SkipWithError("the program did not start");
            break;
        }
        Runtime& rt = *run->runtime;
        auto player = ScriptPlayer::FromJson(script);
        double now = 0;
        for (int f = 0; f < 3600; ++f) {
            player.Apply(now);
            rt.Tick(1.0 / 60);
            now += 1.0 / 60;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    state.counters["x_realtime"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessMinuteOfWalkingAndLooking)->Unit(benchmark::kMillisecond);

}  // namespace
