// Frame-loop overhead, sequence resumption and scene loading at scale.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/sequence/Sequence.h"

namespace {

using namespace engine;

long g_counter = 0;

class Counter : public Behaviour {
public:
    [[gnu::noinline]] void Update() override { ++g_counter; }
};


constexpr int kObjects = 10000;

void BM_FrameLoop10kBehaviours(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < kObjects; ++i) GameObject::Create("c").AddComponent<Counter>();
    rt.Tick(1.0 / 60);
    for (auto _ : state) rt.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FrameLoop10kBehaviours);

// The same objects, called through a bare loop of virtual calls: the baseline of the ratio.
void BM_BareVirtualLoop10k(benchmark::State& state) {
    Runtime rt;
    std::vector<Behaviour*> objs;
    for (int i = 0; i < kObjects; ++i) objs.push_back(&GameObject::Create("c").AddComponent<Counter>());
    benchmark::DoNotOptimize(objs.data());
    for (auto _ : state) {
        for (Behaviour* b : objs) {
            benchmark::DoNotOptimize(b);
            b->Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BareVirtualLoop10k);

class Waiter : public Behaviour {
public:
    Sequence Loop() {
        for (;;) co_await NextFrame();
    }
};

void BM_Resume10kSequencesOneFrame(benchmark::State& state) {
    Runtime rt;
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    for (int i = 0; i < kObjects; ++i) w.StartSequence(w.Loop());
    rt.Tick(1.0 / 60);
    for (auto _ : state) rt.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Resume10kSequencesOneFrame)->Unit(benchmark::kMicrosecond);

class Tagged : public Behaviour {
public:
    int value = 0;
    float speed = 0;
    Ref<Transform> target;
};

void BM_LoadScene5000Objects(benchmark::State& state) {
    ComponentRegistry::Global()
        .Register<Tagged>("Tagged")
        .Field("value", &Tagged::value)
        .Field("speed", &Tagged::speed)
        .Field("target", &Tagged::target);
    nlohmann::json doc = {{"objects", nlohmann::json::array()}};
    for (int i = 0; i < 5000; ++i) {
        nlohmann::json o = {{"id", "o" + std::to_string(i)},
                            {"name", "Object" + std::to_string(i)},
                            {"transform", {{"position", {i, 0, i % 7}}, {"rotation", {0, i % 360, 0}}}}};
        if (i > 0 && i % 10 != 0) o["parent"] = "o" + std::to_string(i - i % 10);
        o["components"] = {{{"type", "Tagged"}, {"value", i}, {"speed", 1.5}, {"target", "o" + std::to_string(i / 2)}}};
        doc["objects"].push_back(o);
    }
    std::string text = doc.dump();
    Runtime rt;
    for (auto _ : state) {
        rt.Scenes().LoadSceneFromJson(nlohmann::json::parse(text), "Big", LoadSceneMode::Additive);
        state.PauseTiming();
        rt.Scenes().UnloadScene(*rt.Scenes().GetSceneByName("Big"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene5000Objects)->Unit(benchmark::kMillisecond);

// The JSON parse alone, to tell the file format's share from the engine's.
void BM_ParseScene5000Objects(benchmark::State& state) {
    nlohmann::json doc = {{"objects", nlohmann::json::array()}};
    for (int i = 0; i < 5000; ++i)
        doc["objects"].push_back({{"id", "o" + std::to_string(i)}, {"name", "Object" + std::to_string(i)},
                                  {"transform", {{"position", {i, 0, i % 7}}, {"rotation", {0, i % 360, 0}}}},
                                  {"components", {{{"type", "Tagged"}, {"value", i}, {"speed", 1.5}, {"target", "o1"}}}}});
    std::string text = doc.dump();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_ParseScene5000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
void BM_EmptyFrame(benchmark::State& state) {
    engine::Runtime rt;
    rt.Tick(1.0 / 60);
    for (auto _ : state) rt.Tick(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);
}  // namespace
