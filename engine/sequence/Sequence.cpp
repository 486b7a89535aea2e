#include "engine/sequence/Sequence.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace detail {

SequenceState::~SequenceState() {
    if (root) root.destroy();
}

void Park(SequenceState* state, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
          std::function<bool()> predicate) {
    if (!state) throw std::logic_error("a wait was awaited outside a running sequence");
    auto& clock = Runtime::Current().GetClock();
    state->leaf = leaf;
    state->wait = kind;
    state->setFrame = clock.frameCount;
    state->predicate = std::move(predicate);
    if (kind == WaitKind::GameTime) state->until = clock.time + seconds;
    if (kind == WaitKind::RealTime) state->until = clock.realtime + seconds;
}

}  // namespace detail

using detail::WaitAwaiter;
using detail::WaitKind;

WaitAwaiter Wait(double seconds) { return {WaitKind::GameTime, seconds, {}}; }
WaitAwaiter WaitRealtime(double seconds) { return {WaitKind::RealTime, seconds, {}}; }
WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
WaitAwaiter Until(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }
WaitAwaiter While(std::function<bool()> predicate) { return {WaitKind::While, 0, std::move(predicate)}; }

SequenceScheduler::~SequenceScheduler() { StopAll(); }

SequenceHandle SequenceScheduler::Start(Sequence sequence, Behaviour* owner) {
    if (!sequence.Valid()) return {};
    auto state = std::make_shared<detail::SequenceState>();
    state->name = sequence.Name();
    auto handle = sequence.Release();
    handle.promise().state = state.get();
    state->root = handle;
    state->leaf = handle;
    state->id = nextId_++;
    state->owner = owner;
    if (owner) state->ownerControl = owner->Control();
    states_.push_back(state);
    Resume(*state);
    return SequenceHandle(state);
}

void SequenceScheduler::Stop(const SequenceHandle& handle) {
    auto s = handle.Lock();
    if (!s || s->done) return;
    s->stopRequested = true;
    // A sequence that stops itself is torn down once it has suspended.
    if (!s->running) Finish(*s);
}

void SequenceScheduler::Finish(detail::SequenceState& s) {
    s.done = true;
    s.predicate = nullptr;
    if (s.root) {
        s.root.destroy();
        s.root = {};
    }
    needsCollect_ = true;
}

void SequenceScheduler::Resume(detail::SequenceState& s) {
    if (s.done) return;
    s.wait = WaitKind::None;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    if (s.error) {
        try {
            std::rethrow_exception(s.error);
        } catch (const std::exception& e) {
            Debug::LogError("sequence " + (s.name.empty() ? std::string("(unnamed)") : s.name) +
                            " ended by an error: " + e.what());
        } catch (...) {
            Debug::LogError("sequence " + s.name + " ended by an unknown error");
        }
        s.error = nullptr;
        Finish(s);
        return;
    }
    if (s.stopRequested || s.root.done()) Finish(s);
}

// False when the condition of an Until or While wait threw: the sequence then ends with the error.
bool SequenceScheduler::TestCondition(detail::SequenceState& s, bool& ready) {
    try {
        bool value = s.predicate && s.predicate();
        ready = s.wait == WaitKind::Until ? value : !value;
        return true;
    } catch (...) {
        detail::LogCallbackError("condition of sequence " + (s.name.empty() ? std::string("(unnamed)") : s.name));
        Finish(s);
        return false;
    }
}

void SequenceScheduler::ResumeFrameWaits() {
    auto& clock = Runtime::Current().GetClock();
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto& s = *states_[i];
        if (s.done || s.running) continue;
        if (s.ownerControl && !s.ownerControl->alive) {
            Finish(s);
            continue;
        }
        bool ready = false;
        switch (s.wait) {
            case WaitKind::NextFrame: ready = s.setFrame < clock.frameCount; break;
            case WaitKind::GameTime: ready = s.setFrame < clock.frameCount && clock.time >= s.until; break;
            case WaitKind::RealTime: ready = s.setFrame < clock.frameCount && clock.realtime >= s.until; break;
            case WaitKind::Until:
            case WaitKind::While:
                if (s.setFrame < clock.frameCount && !TestCondition(s, ready)) continue;
                break;
            case WaitKind::EndOfFrame:
            case WaitKind::None: break;
        }
        if (ready) Resume(s);
    }
    if (needsCollect_) Collect();
}

void SequenceScheduler::ResumeEndOfFrame() {
    const std::size_t count = states_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto& s = *states_[i];
        if (s.done || s.running || s.wait != WaitKind::EndOfFrame) continue;
        if (s.ownerControl && !s.ownerControl->alive) {
            Finish(s);
            continue;
        }
        Resume(s);
    }
    if (needsCollect_) Collect();
}

void SequenceScheduler::Collect() {
    std::erase_if(states_, [](const std::shared_ptr<detail::SequenceState>& s) { return s->done; });
    needsCollect_ = false;
}

std::size_t SequenceScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(states_.begin(), states_.end(), [](auto& s) { return !s->done; }));
}

std::vector<std::string> SequenceScheduler::RunningNames() const {
    std::vector<std::string> out;
    for (auto& s : states_)
        if (!s->done) out.push_back(s->name);
    return out;
}

void SequenceScheduler::StopAll() {
    // Move out first: destroying frames may run destructors that touch the scheduler.
    auto states = std::move(states_);
    states_.clear();
    for (auto& s : states)
        if (!s->done && !s->running) Finish(*s);
    needsCollect_ = false;
}

}  // namespace engine
