/*
 * Drives one run of the engine. Each Tick advances the clock, then goes through input hooks, fixed
 * steps, pending Starts, Update, waits and delayed calls, LateUpdate, layout and rendering, and
 * then frees objects queued for destruction. Behaviours sit in a live list and, once started, in
 * one list per phase; each remembers its slots, so leaving is a direct write of null. Those holes
 * stay until the end of the frame, which lets callbacks enable, disable or destroy behaviours in
 * the middle of a pass.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/sequence/Sequence.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;
// The first runtime makes this 1, while a RunStatic starts at 0, so its first Get after that takes
// the initial value.
std::uint64_t g_generation = 0;
}  // namespace

namespace detail {
std::uint64_t CurrentRunGeneration() { return g_generation; }
}  // namespace detail

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), rng_(options_.seed) {
    // Kept so the destructor can make the earlier runtime current again. The pointer and the
    // generation are set before the members below are built, so code they run already sees this
    // run.
    previous_ = g_current;
    g_current = this;
    ++g_generation;
    sequences_ = std::make_unique<SequenceScheduler>();
    invokes_ = std::make_unique<InvokeScheduler>();
    scenes_ = std::make_unique<SceneManager>(*this, options_.contentDir);
}

Runtime::~Runtime() {
    Runtime* saved = g_current;
    // Callbacks run during teardown must reach this runtime through Current, even when another one
    // is current.
    g_current = this;
    // Objects first (their OnDestroy may still use services), then the services.
    scenes_.reset();
    sequences_->StopAll();
    while (!order_.empty()) {
        Service* last = order_.back();
        // Newest first, so a service goes before those installed ahead of it, which it may rely
        // on.
        order_.pop_back();
        for (auto it = services_.begin(); it != services_.end(); ++it)
            if (it->second.get() == last) {
                services_.erase(it);
                break;
            }
    }
    services_.clear();
    invokes_.reset();
    sequences_.reset();
    g_current = (saved == this) ? previous_ : saved;
}

Runtime& Runtime::Current() {
    if (!g_current) throw std::logic_error("no engine runtime is running");
    return *g_current;
}

Runtime* Runtime::CurrentOrNull() { return g_current; }

void Runtime::OnBehaviourEnabled(Behaviour& b) {
    auto& loop = b.Loop();
    if (loop.liveSlot < 0) {
        loop.liveSlot = static_cast<int>(live_.size());
        live_.push_back(&b);
        if (loop.started) AddToPhases(b);
    }
    if (!loop.started && !loop.startQueued) {
        loop.startQueued = true;
        startQueue_.emplace_back(&b);
    }
}

// A behaviour joins the per-frame lists once it has started, so the passes need no check for it.
void Runtime::AddToPhases(Behaviour& b) {
    auto& loop = b.Loop();
    for (int p = 0; p < Behaviour::kPhaseCount; ++p) {
        if (loop.skip[p] || loop.phaseSlot[p] >= 0) continue;
        loop.phaseSlot[p] = static_cast<int>(phases_[p].size());
        phases_[p].push_back(&b);
    }
}

void Runtime::OnBehaviourDisabled(Behaviour& b) {
    auto& loop = b.Loop();
    if (loop.liveSlot >= 0) {
        // Nulled, not erased: erasing would shift later entries, making their stored slots wrong
        // and a running pass skip one.
        live_[static_cast<std::size_t>(loop.liveSlot)] = nullptr;
        loop.liveSlot = -1;
        liveHoles_ = true;
    }
    for (int p = 0; p < Behaviour::kPhaseCount; ++p) {
        if (loop.phaseSlot[p] < 0) continue;
        phases_[p][static_cast<std::size_t>(loop.phaseSlot[p])] = nullptr;
        loop.phaseSlot[p] = -1;
    }
}

void Runtime::CompactLive() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r]) continue;
        // Closes the gaps in place and rewrites each stored slot: [A, null, C] becomes [A, C] and
        // C's slot goes from 2 to 1. No pass may be running, since its index would then point at
        // another behaviour.
        live_[w] = live_[r];
        live_[w]->Loop().liveSlot = static_cast<int>(w);
        ++w;
    }
    live_.resize(w);
    for (int p = 0; p < Behaviour::kPhaseCount; ++p) {
        auto& list = phases_[p];
        std::size_t n = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[n] = list[r];
            list[n]->Loop().phaseSlot[p] = static_cast<int>(n);
            ++n;
        }
        list.resize(n);
    }
    liveHoles_ = false;
}

std::vector<Behaviour*> Runtime::LiveBehaviours() const {
    std::vector<Behaviour*> out;
    for (auto* b : live_)
        if (b) out.push_back(b);
    return out;
}

template <class F>
void Runtime::RunPhase(int phase, const char* what, F&& call) {
    auto& list = phases_[phase];
    // Fixed at the start, so behaviours added by a callback wait for the next pass. Access is by
    // index because such an append may reallocate the list.
    const std::size_t count = list.size();
    std::size_t i = 0;
    // One try block around the whole pass keeps the per-call path bare; after an exception the
    // pass goes on with the next behaviour.
    while (i < count) {
        Behaviour* current = nullptr;
        try {
            for (; i < count; ++i) {
                Behaviour* b = list[i];
                if (!b) continue;
                current = b;
                detail::g_defaultCallbackRan = false;
                call(*b);
                // The empty default ran: this behaviour does not need the callback.
                if (detail::g_defaultCallbackRan && list[i] == b) [[unlikely]] {
                    detail::g_defaultCallbackRan = false;
                    // Makes AddToPhases leave this behaviour out of the phase from now on, also
                    // after it is disabled and enabled again.
                    b->Loop().skip[phase] = true;
                    list[i] = nullptr;
                    b->Loop().phaseSlot[phase] = -1;
                    liveHoles_ = true;
                }
            }
        } catch (...) {
            // Still in its slot means still alive: destroying a behaviour empties its slots, and
            // slots are only appended to until the end of the frame. Otherwise it may be freed.
            detail::LogCallbackError(what, current && list[i] == current ? current : nullptr);
            // Steps past the one that threw; without this the loop would call it again without
            // end.
            ++i;
        }
    }
}

// By index: a hook may install another service (created on first use), which appends to the list.
// A failing hook is logged; the other services still get theirs.
template <class F>
void Runtime::ForEachService(const char* what, F&& f) {
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Service* s = order_[i];
        try {
            f(*s);
        } catch (...) {
            detail::LogCallbackError(std::string(what) + " of service " + typeid(*s).name());
        }
    }
}

void Runtime::RunFixedSteps() {
    clock_.fixedAccumulator += clock_.deltaTime;
    int steps = 0;
    const double step = clock_.fixedDeltaTime;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next
    // frame. The small tolerance keeps rounding from delaying a step that is due. After 32 steps
    // the backlog is dropped, so slow frames cannot pile up ever more work.
    while (clock_.fixedAccumulator + 1e-9 >= step && steps < 32) {
        clock_.inFixedStep = true;
        RunPhase(Behaviour::kFixedUpdate, "FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
        ForEachService("OnFixedStep", [&](Service& s) { s.OnFixedStep(clock_.fixedDeltaTime); });
        clock_.inFixedStep = false;
        clock_.fixedTime += step;
        clock_.fixedAccumulator -= step;
        ++steps;
    }
    if (steps == 32) clock_.fixedAccumulator = 0;
}

void Runtime::RunStarts() {
    // Taken out first: a behaviour enabled by a Start goes into the fresh queue and waits for the
    // next call.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        // Cleared even if the behaviour is now disabled, so that enabling it later queues it
        // again.
        b->Loop().startQueued = false;
        if (b->Loop().started || !b->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not repeated.
        b->Loop().started = true;
        Guarded(*b, "Start", [&] { b->Start(); });
        // Start may have destroyed it, object and all.
        if (ref.Get() && b->IsActiveAndEnabled() && b->Loop().liveSlot >= 0) AddToPhases(*b);
    }
}

void Runtime::Tick(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    if (suspended_) {
        clock_.realtime += realDelta;
        return;
    }
    Runtime* saved = g_current;
    g_current = this;
    ++clock_.frameCount;
    // With a maximum of 0.1, a real delta of 0.5 and a time scale of 2, unscaledDeltaTime is 0.1,
    // deltaTime is 0.2 and realtime still gains 0.5.
    float unscaled = static_cast<float>(std::min<double>(realDelta, clock_.maximumDeltaTime));
    clock_.unscaledDeltaTime = unscaled;
    clock_.deltaTime = unscaled * clock_.timeScale;
    clock_.time += static_cast<double>(unscaled) * clock_.timeScale;
    clock_.unscaledTime += unscaled;
    clock_.realtime += realDelta;

    ForEachService("OnInput", [&](Service& s) { s.OnInput(); });
    RunFixedSteps();
    // After the fixed steps and before Update: a new behaviour can get Start and Update in the
    // same frame, but its first FixedUpdate comes in a later one.
    RunStarts();
    RunPhase(Behaviour::kUpdate, "Update", [](Behaviour& b) { b.Update(); });
    ForEachService("OnPoll", [&](Service& s) { s.OnPoll(); });
    sequences_->ResumeFrameWaits();
    invokes_->Run(clock_.time);
    ForEachService("OnTweens", [&](Service& s) { s.OnTweens(); });
    RunPhase(Behaviour::kLateUpdate, "LateUpdate", [](Behaviour& b) { b.LateUpdate(); });
    ForEachService("OnLayout", [&](Service& s) { s.OnLayout(); });
    ForEachService("OnRender", [&](Service& s) { s.OnRender(); });
    sequences_->ResumeEndOfFrame();
    ForEachService("OnEndOfFrame", [&](Service& s) { s.OnEndOfFrame(); });
    ProcessDestroyQueue();
    scenes_->ProcessActivations();
    if (liveHoles_) CompactLive();
    g_current = saved;
}

void Runtime::QueueDestroy(Object& obj, float delay) {
    // Due on scaled game time, so a positive delay does not run down while the time scale is 0.
    destroyQueue_.push_back({obj.Control(), clock_.time + std::max(0.0f, delay)});
}

void Runtime::ProcessDestroyQueue() {
    if (destroyQueue_.empty()) return;
    // Collected first, since DestroyNow may queue further objects, which would change the queue
    // while it is being walked.
    std::vector<std::shared_ptr<detail::ObjectControl>> due;
    std::erase_if(destroyQueue_, [&](PendingDestroy& p) {
        if (p.due > clock_.time) return false;
        due.push_back(p.control);
        return true;
    });
    // The callbacks inside are guarded one by one; this only keeps the queue going.
    for (auto& c : due) {
        // Already freed, for example along with an object destroyed earlier in this loop.
        if (!c->object) continue;
        try {
            c->object->DestroyNow();
        } catch (...) {
            detail::LogCallbackError("Destroy");
        }
    }
}

// Weak references: a callback may destroy (or free) behaviours that are still to be called.
template <class F>
void Runtime::SendToLiveBehaviours(const char* what, F&& call) {
    std::vector<Ref<Behaviour>> targets;
    targets.reserve(live_.size());
    for (auto* b : live_)
        if (b) targets.emplace_back(b);
    // Checked again at each turn, because an earlier callback may have disabled or destroyed the
    // behaviour.
    for (auto& ref : targets)
        if (Behaviour* b = ref.Get(); b && b->IsActiveAndEnabled()) Guarded(*b, what, [&] { call(*b); });
}

void Runtime::SendApplicationPause(bool paused) {
    SendToLiveBehaviours("OnApplicationPause", [&](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Runtime::SendApplicationFocus(bool focused) {
    SendToLiveBehaviours("OnApplicationFocus", [&](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void Runtime::Quit() {
    if (quitRequested_) return;
    // Set before the callbacks, so a Quit called from one of them returns at once.
    quitRequested_ = true;
    SendToLiveBehaviours("OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
}

}  // namespace engine
