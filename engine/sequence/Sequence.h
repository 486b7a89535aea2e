// Timed sequences on C++20 coroutines: a Sequence is started on a behaviour (which owns it) and
// resumed by the frame loop; a Step<T> is a nested routine whose result the caller awaits.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Behaviour;

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Until, While };

// One running sequence as the scheduler sees it: which coroutine to resume next and on what.
struct SequenceState {
    std::coroutine_handle<> root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;
    int setFrame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<ObjectControl> ownerControl;  // the owning behaviour's liveness record
    Behaviour* owner = nullptr;
    std::string name;
    std::uint64_t id = 0;
    bool done = false;
    bool stopRequested = false;
    bool running = false;
    std::exception_ptr error;
    ~SequenceState();
};

struct PromiseBase {
    SequenceState* state = nullptr;
    std::coroutine_handle<> continuation;
};

// Records the wait on the sequence state; the scheduler resumes the leaf when it is over.
void Park(SequenceState* state, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
          std::function<bool()> predicate);

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Park(h.promise().state, h, kind, seconds, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Awaitables. Game-time waits stand still while the time scale is 0; real-time waits go on.
detail::WaitAwaiter Wait(double seconds);
detail::WaitAwaiter WaitRealtime(double seconds);
detail::WaitAwaiter NextFrame();
detail::WaitAwaiter EndOfFrame();
detail::WaitAwaiter Until(std::function<bool()> predicate);
detail::WaitAwaiter While(std::function<bool()> predicate);

class Sequence {
public:
    struct promise_type : detail::PromiseBase {
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            if (state) state->error = std::current_exception();
        }
    };

    Sequence() = default;
    explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})), name_(std::move(o.name_)) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
            name_ = std::move(o.name_);
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    // Names the sequence so that the trace can list what is running.
    Sequence&& Named(std::string name) && {
        name_ = std::move(name);
        return std::move(*this);
    }
    const std::string& Name() const { return name_; }
    bool Valid() const { return static_cast<bool>(handle_); }
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
    std::string name_;
};

template <class T = void>
class Step;

namespace detail {
template <class T>
struct StepPromiseResult {
    std::optional<T> value;
    template <class U>
    void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
    T Take() { return std::move(*value); }
};
template <>
struct StepPromiseResult<void> {
    void return_void() {}
    void Take() {}
};
}  // namespace detail

template <class T>
class Step {
public:
    struct promise_type : detail::PromiseBase, detail::StepPromiseResult<T> {
        std::exception_ptr error;
        Step get_return_object() { return Step(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : std::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void unhandled_exception() { error = std::current_exception(); }
    };

    explicit Step(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Step(Step&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    Step& operator=(Step&&) = delete;
    ~Step() {
        if (handle_) handle_.destroy();
    }

    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        return handle_;
    }
    T await_resume() {
        if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
        return handle_.promise().Take();
    }

private:
    std::coroutine_handle<promise_type> handle_;
};

// Reads true while the sequence it was returned for is still running.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<detail::SequenceState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->done && !s->stopRequested;
    }
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<detail::SequenceState> Lock() const { return state_.lock(); }
    void Reset() { state_.reset(); }

private:
    std::weak_ptr<detail::SequenceState> state_;
};

// Owns every running sequence of a runtime and resumes them in the frame's sequence phases.
class SequenceScheduler {
public:
    SequenceScheduler() = default;
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    SequenceHandle Start(Sequence sequence, Behaviour* owner);
    void Stop(const SequenceHandle& handle);
    // Sequences waiting on frames, time or conditions.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();
    std::size_t RunningCount() const;
    std::vector<std::string> RunningNames() const;
    void StopAll();

private:
    void Resume(detail::SequenceState& s);
    bool TestCondition(detail::SequenceState& s, bool& ready);
    void Finish(detail::SequenceState& s);
    void Collect();
    std::vector<std::shared_ptr<detail::SequenceState>> states_;
    std::uint64_t nextId_ = 1;
    bool needsCollect_ = false;
};

}  // namespace engine
