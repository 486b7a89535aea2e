// One run of the app: the scenes, the clocks, the frame loop and the per-run services. Static
// facades (Time, Debug, PlayerPrefs, Physics, ...) act on the current runtime.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"
#include "engine/core/Trace.h"

namespace engine {

class Behaviour;
class SceneManager;
class SequenceScheduler;
class InvokeScheduler;

struct Clock {
    double time = 0;            // game time, seconds
    double unscaledTime = 0;    // capped real frame deltas, summed
    double realtime = 0;        // real time since start-up
    double fixedTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

struct RuntimeOptions {
    std::filesystem::path contentDir;  // scenes, prefabs, resources
    std::filesystem::path dataDir;     // persistent data folder (empty: none)
    std::uint64_t seed = 1;
    bool headless = true;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* CurrentOrNull();

    // One frame; see docs/engine/lifecycle.md for the order.
    void Tick(double realDelta);
    // Delivers OnApplicationPause / Focus / Quit to every live behaviour.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    // While the app is in the background its frame loop stands still, as on a phone: a Tick only
    // adds its real time, so real-time clocks jump on the return (engine::AppState sets this).
    void SetSuspended(bool on) { suspended_ = on; }
    bool Suspended() const { return suspended_; }

    Clock& GetClock() { return clock_; }
    const RuntimeOptions& Options() const { return options_; }
    SceneManager& Scenes() { return *scenes_; }
    SequenceScheduler& Sequences() { return *sequences_; }
    InvokeScheduler& Invokes() { return *invokes_; }
    Log& GetLog() { return log_; }
    Trace& GetTrace() { return trace_; }
    std::mt19937_64& Rng() { return rng_; }

    // A service of type T: the installed one, or a default-made one on first use.
    template <class T>
    T& Get() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return static_cast<T&>(*it->second);
        if constexpr (std::is_constructible_v<T, Runtime&>) {
            return Install<T>(std::make_unique<T>(*this));
        } else if constexpr (std::is_default_constructible_v<T>) {
            return Install<T>(std::make_unique<T>());
        } else {
            throw std::runtime_error(std::string("no service installed: ") + typeid(T).name());
        }
    }
    template <class T>
    T* Find() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // Installs (or replaces) the service registered under interface type T.
    template <class T, class Impl>
    T& Install(std::unique_ptr<Impl> service) {
        T& ref = *service;
        auto key = std::type_index(typeid(T));
        auto it = services_.find(key);
        if (it != services_.end()) {
            std::erase(order_, it->second.get());
            it->second = std::move(service);
        } else {
            it = services_.emplace(key, std::move(service)).first;
        }
        order_.push_back(it->second.get());
        return ref;
    }

    // Frame-loop bookkeeping used by Behaviour and GameObject.
    void OnBehaviourEnabled(Behaviour& b);
    void OnBehaviourDisabled(Behaviour& b);
    void QueueDestroy(Object& obj, float delay);
    void AddToPhases(Behaviour& b);
    std::vector<Behaviour*> LiveBehaviours() const;

private:
    void RunFixedSteps();
    void RunStarts();
    template <class F>
    void RunPhase(int phase, const char* what, F&& call);
    template <class F>
    void ForEachService(const char* what, F&& f);
    template <class F>
    void SendToLiveBehaviours(const char* what, F&& call);
    void ProcessDestroyQueue();
    void CompactLive();

    RuntimeOptions options_;
    Clock clock_;
    Log log_;
    Trace trace_;
    std::mt19937_64 rng_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<SequenceScheduler> sequences_;
    std::unique_ptr<InvokeScheduler> invokes_;
    std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
    std::vector<Service*> order_;
    // Every enabled behaviour of an active object, and per callback those that override it.
    std::vector<Behaviour*> live_;
    std::vector<Behaviour*> phases_[3];
    bool liveHoles_ = false;
    std::vector<Ref<Behaviour>> startQueue_;
    struct PendingDestroy {
        std::shared_ptr<detail::ObjectControl> control;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;
    bool quitRequested_ = false;
    bool suspended_ = false;
    Runtime* previous_ = nullptr;
};

}  // namespace engine
