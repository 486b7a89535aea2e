// Frame-loop overhead, sequence resumption and scene loading at scale.
#include <benchmark/benchmark.h>
#include <string>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>
#include <algorithm>
#include <chrono>
#include <functional>
#include <queue>
#include <random>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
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

// Time per item of the whole run, e.g. per resumed sequence (shown in seconds: "4.2n" is 4.2 ns).
benchmark::Counter PerItem(double items) {
    return benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Resume10kSequencesOneFrame(benchmark::State& state) {
    Runtime rt;
    auto& w = GameObject::Create("w").AddComponent<Waiter>();
    for (int i = 0; i < kObjects; ++i) w.StartSequence(w.Loop());
    rt.Tick(1.0 / 60);
    for (auto _ : state) rt.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["per_resume"] = PerItem(static_cast<double>(state.iterations()) * kObjects);
}
BENCHMARK(BM_Resume10kSequencesOneFrame)->Unit(benchmark::kMicrosecond);

long g_wakeUps = 0;

class Sleeper : public Behaviour {
public:
    Sequence Every(double seconds) {
        for (;;) {
            co_await Wait(seconds);
            ++g_wakeUps;
        }
    }
};

// The wait of sequence i: 0.05 to 2 s, spread so that neighbours differ (a game's waits are mixed,
// so wake-ups are not set in the order they come due).
double MixedWait(int i) {
    const unsigned h = static_cast<unsigned>(i) * 2654435761u;
    return 0.05 + 1.95 * static_cast<double>(h % 10007u) / 10006.0;
}

// 10,000 sequences on 1,000 owners, each waking every 0.05 to 2 s of game time (its own wait), about
// 160 wake-ups per 60 Hz frame once settled. The figure per wake-up includes the frame.
void BM_TimedWakeUps10kOnManyOwners(benchmark::State& state) {
    Runtime rt;
    std::vector<Sleeper*> owners;
    for (int i = 0; i < 1000; ++i) owners.push_back(&GameObject::Create("s").AddComponent<Sleeper>());
    for (int i = 0; i < kObjects; ++i) {
        Sleeper& owner = *owners[static_cast<std::size_t>(i % 1000)];
        owner.StartSequence(owner.Every(MixedWait(i)));
    }
    for (int i = 0; i < 240; ++i) rt.Tick(1.0 / 60);
    g_wakeUps = 0;
    for (auto _ : state) rt.Tick(1.0 / 60);
    state.counters["wake_ups_per_frame"] = static_cast<double>(g_wakeUps) / static_cast<double>(state.iterations());
    state.counters["per_wake_up"] = PerItem(static_cast<double>(g_wakeUps));
}
BENCHMARK(BM_TimedWakeUps10kOnManyOwners)->Unit(benchmark::kMicrosecond);

// The same waits in a bare binary heap of (due, id): the pops and pushes alone, no sequences.
void BM_BareHeapTimedWakeUps10k(benchmark::State& state) {
    struct Due {
        double due;
        int id;
        bool operator>(const Due& o) const { return due != o.due ? due > o.due : id > o.id; }
    };
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> heap;
    for (int i = 0; i < kObjects; ++i) heap.push({MixedWait(i), i});
    double now = 0;
    long wakeUps = 0;
    for (int i = 0; i < 240; ++i) {
        now += 1.0 / 60;
        while (heap.top().due <= now) {
            Due d = heap.top();
            heap.pop();
            heap.push({now + MixedWait(d.id), d.id});
        }
    }
    for (auto _ : state) {
        now += 1.0 / 60;
        while (heap.top().due <= now) {
            Due d = heap.top();
            heap.pop();
            ++wakeUps;
            heap.push({now + MixedWait(d.id), d.id});
        }
        benchmark::ClobberMemory();
    }
    state.counters["wake_ups_per_frame"] = static_cast<double>(wakeUps) / static_cast<double>(state.iterations());
    state.counters["per_wake_up"] = PerItem(static_cast<double>(wakeUps));
}
BENCHMARK(BM_BareHeapTimedWakeUps10k)->Unit(benchmark::kMicrosecond);

// 10,000 sequences on 1,000 owners waiting on timers none of which is due: the whole frame's cost
// (compare BM_EmptyFrame). Game and real time, as `clock`.
class Pending : public Behaviour {
public:
    Sequence Long(bool real) {
        if (real)
            co_await WaitRealtime(1e9);
        else
            co_await Wait(1e9);
    }
};

void BM_PendingTimers10k(benchmark::State& state) {
    Runtime rt;
    std::vector<Pending*> owners;
    for (int i = 0; i < 1000; ++i) owners.push_back(&GameObject::Create("p").AddComponent<Pending>());
    for (int i = 0; i < kObjects; ++i) {
        Pending& owner = *owners[static_cast<std::size_t>(i % 1000)];
        owner.StartSequence(owner.Long(state.range(0) != 0));
    }
    rt.Tick(1.0 / 60);
    for (auto _ : state) rt.Tick(1.0 / 60);
}
BENCHMARK(BM_PendingTimers10k)->ArgName("realtime")->Arg(0)->Arg(1);

// 10,000 sequences started on one behaviour while all of them still wait, then stopped: a start
// must not cost more the more sequences its behaviour already runs.
void BM_Start10kSequencesOneOwner(benchmark::State& state) {
    Runtime rt;
    auto& owner = GameObject::Create("p").AddComponent<Pending>();
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) owner.StartSequence(owner.Long(false));
        owner.StopAllSequences();
    }
    state.counters["per_start"] = PerItem(static_cast<double>(state.iterations()) * kObjects);
}
BENCHMARK(BM_Start10kSequencesOneOwner)->Unit(benchmark::kMillisecond);

class Delayed : public Behaviour {
public:
    void Ring() { ++g_wakeUps; }
};

// 10,000 delayed calls (Invoke) on 1,000 behaviours, none due: the whole frame's cost.
void BM_PendingInvokes10k(benchmark::State& state) {
    static const bool registered = [] {
        ComponentRegistry::Global().Register<Delayed>("BenchDelayed").Operation("Ring", &Delayed::Ring);
        return true;
    }();
    benchmark::DoNotOptimize(registered);
    Runtime rt;
    std::vector<Delayed*> owners;
    for (int i = 0; i < 1000; ++i) owners.push_back(&GameObject::Create("d").AddComponent<Delayed>());
    for (int i = 0; i < kObjects; ++i) owners[static_cast<std::size_t>(i % 1000)]->Invoke("Ring", 1e6f);
    rt.Tick(1.0 / 60);
    for (auto _ : state) rt.Tick(1.0 / 60);
}
BENCHMARK(BM_PendingInvokes10k);

long g_kinds[4] = {0, 0, 0, 0};

class KindA : public Behaviour {
public:
    float value = 1;
    [[gnu::noinline]] void Update() override { ++g_kinds[0]; }
};
class KindB : public Behaviour {
public:
    [[gnu::noinline]] void Update() override { g_kinds[1] += 2; }
};
class KindC : public Behaviour {
public:
    int calls = 0;
    [[gnu::noinline]] void Update() override {
        ++calls;
        ++g_kinds[2];
    }
};
class KindD : public Behaviour {
public:
    [[gnu::noinline]] void Update() override { g_kinds[3] ^= 1; }
};

// The type of the i-th behaviour: the four types in a shuffled order (fixed seed), as a level's
// objects come, so the update loop's calls cannot be predicted from the last one.
int KindOf(int i) {
    static const std::vector<int> kinds = [] {
        std::vector<int> k(static_cast<std::size_t>(kObjects));
        for (int j = 0; j < kObjects; ++j) k[static_cast<std::size_t>(j)] = j % 4;
        std::shuffle(k.begin(), k.end(), std::mt19937(12345));
        return k;
    }();
    return kinds[static_cast<std::size_t>(i) % kinds.size()];
}

Behaviour& AddKind(int i) {
    auto& go = GameObject::Create("k");
    switch (KindOf(i)) {
        case 0: return go.AddComponent<KindA>();
        case 1: return go.AddComponent<KindB>();
        case 2: return go.AddComponent<KindC>();
        default: return go.AddComponent<KindD>();
    }
}

// 10,000 behaviours of four types in a shuffled order, so the update loop's calls cannot be
// predicted; BM_BareVirtualLoopFourTypes10k is the same calls in the same order in a bare loop.
void BM_UpdateLoopFourTypes10k(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < kObjects; ++i) AddKind(i);
    rt.Tick(1.0 / 60);
    for (auto _ : state) rt.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["per_update"] = PerItem(static_cast<double>(state.iterations()) * kObjects);
}
BENCHMARK(BM_UpdateLoopFourTypes10k)->Unit(benchmark::kMicrosecond);

void BM_BareVirtualLoopFourTypes10k(benchmark::State& state) {
    Runtime rt;
    std::vector<Behaviour*> objs;
    for (int i = 0; i < kObjects; ++i) objs.push_back(&AddKind(i));
    benchmark::DoNotOptimize(objs.data());
    // No barrier per call: the loop is what a plain vector of behaviours costs (the calls are
    // not inlined, and the counters they bump keep them).
    for (auto _ : state) {
        for (Behaviour* b : objs) b->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["per_update"] = PerItem(static_cast<double>(state.iterations()) * kObjects);
}
BENCHMARK(BM_BareVirtualLoopFourTypes10k)->Unit(benchmark::kMicrosecond);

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

void RegisterFurnishingTypes() {
    static const bool done = [] {
        RegisterEngineTypes();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        return true;
    }();
    benchmark::DoNotOptimize(done);
}

// The same 5,000 objects furnished as a level's are: every object has a box collider and a mesh,
// every group's root a kinematic rigid body, beside the behaviour.
const std::string& FurnishedSceneText() {
    static const std::string text = [] {
        nlohmann::json doc = nlohmann::json::parse(BigSceneText());
        int i = 0;
        for (auto& o : doc["objects"]) {
            auto& c = o["components"];
            c.push_back({{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}});
            c.push_back({{"type", "MeshRenderer"}, {"mesh", "Cube"}});
            if (i % 10 == 0) c.push_back({{"type", "Rigidbody"}, {"isKinematic", true}});
            ++i;
        }
        return doc.dump();
    }();
    return text;
}

// Parse, build and activate, then unload: both are timed (load_ms and unload_ms split them).
void BM_LoadScene5000Objects(benchmark::State& state) {
    RegisterFurnishingTypes();
    RegisterTagged();
    const std::string& text = FurnishedSceneText();
    Runtime rt;
    double load = 0, unload = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        rt.Scenes().LoadSceneFromJson(nlohmann::json::parse(text), "Big", LoadSceneMode::Additive);
        auto t1 = std::chrono::steady_clock::now();
        rt.Scenes().UnloadScene(*rt.Scenes().GetSceneByName("Big"));
        auto t2 = std::chrono::steady_clock::now();
        load += std::chrono::duration<double, std::milli>(t1 - t0).count();
        unload += std::chrono::duration<double, std::milli>(t2 - t1).count();
        state.PauseTiming();
        // A frame between loads, as in a game: the runtime settles its lists of the unloaded
        // behaviours at the end of a frame, so without one every load would leave them longer.
        rt.Tick(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["load_ms"] = load / static_cast<double>(state.iterations());
    state.counters["unload_ms"] = unload / static_cast<double>(state.iterations());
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

long g_callbacks = 0;

// A behaviour with every callback a load delivers, plus Update.
class Lively : public Behaviour {
public:
    int value = 0;
    Ref<Transform> target;
    void Awake() override { ++g_callbacks; }
    void OnEnable() override { ++g_callbacks; }
    void Start() override { ++g_callbacks; }
    void Update() override { ++g_callbacks; }
    void OnDisable() override { ++g_callbacks; }
    void OnDestroy() override { ++g_callbacks; }
};

// A content folder with the 5,000-object scene as a file, its behaviours Lively; removed at exit
// (the benchmark function runs several times).
struct LivelyFolder {
    std::filesystem::path root;
    LivelyFolder() {
        ComponentRegistry::Global()
            .Register<Lively>("Lively")
            .Field("value", &Lively::value)
            .Field("target", &Lively::target);
        root = std::filesystem::temp_directory_path() / ("tallowby-core-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "scenes");
        nlohmann::json doc = nlohmann::json::parse(BigSceneText());
        for (auto& o : doc["objects"]) {
            auto& c = o["components"][0];
            c = {{"type", "Lively"}, {"value", c["value"]}, {"target", c["target"]}};
        }
        std::ofstream(root / "scenes" / "Lively.scene.json") << doc.dump();
        std::ofstream(root / "scenes" / "build.json") << R"({"scenes": ["Lively"]})";
    }
    ~LivelyFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

const std::filesystem::path& LivelyContent() {
    static const LivelyFolder folder;
    return folder.root;
}

// Loading the scene file as a game does, with Awake and OnEnable at load and Start and a first
// Update in the frame after; the unload between loads (with OnDisable and OnDestroy) is not timed.
void BM_LoadSceneFileWithCallbacks5000Objects(benchmark::State& state) {
    RuntimeOptions options;
    options.contentDir = LivelyContent();
    Runtime rt(options);
    g_callbacks = 0;
    for (auto _ : state) {
        rt.Scenes().LoadSceneNow("Lively", LoadSceneMode::Additive);
        rt.Tick(1.0 / 60);
        state.PauseTiming();
        rt.Scenes().UnloadScene(*rt.Scenes().GetSceneByName("Lively"));
        rt.Tick(1.0 / 60);
        state.ResumeTiming();
    }
    state.counters["callbacks_per_load_and_unload"] = static_cast<double>(g_callbacks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadSceneFileWithCallbacks5000Objects)->Unit(benchmark::kMillisecond);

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
