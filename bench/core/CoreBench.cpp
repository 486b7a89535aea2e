// Frame-loop overhead, sequence resumption and scene loading at scale.
#include <benchmark/benchmark.h>
#include <string>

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

// Builds "<prefix><n>" without the literal-plus-string form that GCC 12 warns about in optimised builds.
std::string Numbered(const char* prefix, int n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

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

void RegisterTagged() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Global()
        .Register<Tagged>("Tagged")
        .Field("value", &Tagged::value)
        .Field("speed", &Tagged::speed)
        .Field("target", &Tagged::target);
}

// 5,000 objects in groups of ten (one root, nine children), each with a behaviour holding a reference.
const std::string& BigSceneText() {
    static const std::string text = [] {
        nlohmann::json doc = {{"objects", nlohmann::json::array()}};
        for (int i = 0; i < 5000; ++i) {
            nlohmann::json o = {{"id", Numbered("o", i)},
                                {"name", Numbered("Object", i)},
                                {"transform", {{"position", {i, 0, i % 7}}, {"rotation", {0, i % 360, 0}}}}};
            if (i > 0 && i % 10 != 0) o["parent"] = Numbered("o", i - i % 10);
            o["components"] = {{{"type", "Tagged"}, {"value", i}, {"speed", 1.5}, {"target", Numbered("o", i / 2)}}};
            doc["objects"].push_back(o);
        }
        return doc.dump();
    }();
    return text;
}

void BM_LoadScene5000Objects(benchmark::State& state) {
    RegisterTagged();
    const std::string& text = BigSceneText();
    Runtime rt;
    for (auto _ : state) {
        rt.Scenes().LoadSceneFromJson(nlohmann::json::parse(text), "Big", LoadSceneMode::Additive);
        state.PauseTiming();
        rt.Scenes().UnloadScene(*rt.Scenes().GetSceneByName("Big"));
        // A frame between loads, as in a game: the runtime settles its lists of the unloaded
        // behaviours at the end of a frame, so without one every load would leave them longer.
        rt.Tick(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadScene5000Objects)->Unit(benchmark::kMillisecond);

// Building the scene from an already parsed document: the engine's share of a load.
void BM_BuildScene5000Objects(benchmark::State& state) {
    RegisterTagged();
    nlohmann::json doc = nlohmann::json::parse(BigSceneText());
    Runtime rt;
    for (auto _ : state) {
        rt.Scenes().LoadSceneFromJson(doc, "Big", LoadSceneMode::Additive);
        state.PauseTiming();
        rt.Scenes().UnloadScene(*rt.Scenes().GetSceneByName("Big"));
        // A frame between loads, as in a game: the runtime settles its lists of the unloaded
        // behaviours at the end of a frame, so without one every load would leave them longer.
        rt.Tick(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildScene5000Objects)->Unit(benchmark::kMillisecond);

// The JSON parse alone, to tell the file format's share from the engine's.
void BM_ParseScene5000Objects(benchmark::State& state) {
    const std::string& text = BigSceneText();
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
