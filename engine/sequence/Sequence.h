// Timed sequences on C++20 coroutines: a Sequence is started on a behaviour (which owns it) and
// resumed by the frame loop; a Step<T> is a nested routine whose result the caller awaits.
#pragma once

#include "engine/sequence/Coroutine.h"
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
class SequenceScheduler;
struct Clock;

namespace detail {

enum class WaitKind : std::uint8_t { None, NextFrame, EndOfFrame, GameTime, RealTime, Until, While };

// One running sequence as the scheduler sees it: which coroutine to resume next and on what. What a
// resumption touches comes first; the state is kept small, since a frame may resume thousands.
struct SequenceState {
    coro::coroutine_handle<> root;
    coro::coroutine_handle<> leaf;
    SequenceScheduler* scheduler = nullptr;
    std::shared_ptr<ObjectControl> ownerControl;  // the owning behaviour's liveness record
    std::uint64_t id = 0;                          // start order
    std::exception_ptr error;
    WaitKind wait = WaitKind::None;
    bool done = false;
    bool stopRequested = false;
    bool running = false;
    // A wait list or timer queue holds an entry for it, so the scheduler keeps it until that entry
    // is taken, even once it is done.
    bool listed = false;
    std::size_t slot = 0;  // place in the scheduler's list of states
    // While on a timer wheel's slot: the next state on it, when it is due and the frame it waited in.
    SequenceState* timerNext = nullptr;
    double timerDue = 0;
    int timerFrame = 0;
    std::function<bool()> predicate;
    Behaviour* owner = nullptr;
    std::string name;
    ~SequenceState();
};

struct PromiseBase {
    SequenceState* state = nullptr;
    coro::coroutine_handle<> continuation;
};

// Records the wait on the sequence state; the scheduler resumes the leaf when it is over.
void Park(SequenceState* state, coro::coroutine_handle<> leaf, WaitKind kind, double seconds,
          std::function<bool()>&& predicate);
// The same for a next-frame wait, the most frequent one, without leaving the caller.
inline void ParkNextFrame(SequenceState& state, coro::coroutine_handle<> leaf);

// A next-frame wait, the most frequent one: it carries nothing and parks without leaving the caller.
struct FrameAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> h) {
        SequenceState* state = h.promise().state;
        if (state && state->scheduler)
            ParkNextFrame(*state, h);
        else
            Park(state, h, WaitKind::NextFrame, 0, {});
    }
    void await_resume() const noexcept {}
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    WaitAwaiter(WaitKind k, double s, std::function<bool()> p) : kind(k), seconds(s), predicate(std::move(p)) {}
    WaitAwaiter(FrameAwaiter) : kind(WaitKind::NextFrame) {}
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> h) {
        Park(h.promise().state, h, kind, seconds, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Awaitables. Game-time waits stand still while the time scale is 0; real-time waits go on.
inline detail::WaitAwaiter Wait(double seconds) { return {detail::WaitKind::GameTime, seconds, {}}; }
inline detail::WaitAwaiter WaitRealtime(double seconds) { return {detail::WaitKind::RealTime, seconds, {}}; }
inline detail::FrameAwaiter NextFrame() { return {}; }
inline detail::WaitAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0, {}}; }
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {detail::WaitKind::Until, 0, std::move(predicate)};
}
inline detail::WaitAwaiter While(std::function<bool()> predicate) {
    return {detail::WaitKind::While, 0, std::move(predicate)};
}

class Sequence {
public:
    struct promise_type : detail::PromiseBase {
        Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            if (state) state->error = std::current_exception();
        }
    };

    Sequence() = default;
    explicit Sequence(coro::coroutine_handle<promise_type> h) : handle_(h) {}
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
    coro::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    coro::coroutine_handle<promise_type> handle_;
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
        Step get_return_object() { return Step(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
                auto c = h.promise().continuation;
                return c ? c : coro::noop_coroutine();
            }
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void unhandled_exception() { error = std::current_exception(); }
    };

    explicit Step(coro::coroutine_handle<promise_type> h) : handle_(h) {}
    Step(Step&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    Step& operator=(Step&&) = delete;
    ~Step() {
        if (handle_) handle_.destroy();
    }

    bool await_ready() const noexcept { return false; }
    template <class P>
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> parent) {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        return handle_;
    }
    T await_resume() {
        if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
        return handle_.promise().Take();
    }

private:
    coro::coroutine_handle<promise_type> handle_;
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

// Owns every running sequence of a runtime and resumes them in the frame's sequence phases. A
// frame touches only what it resumes: timed waits sit in one queue per clock ordered by due time,
// next-frame, condition and end-of-frame waits in lists of their own.
//
// Order within the frame-wait phase: game-time waits that are due (by due time, then start order),
// real-time waits likewise, next-frame waits, then Until/While conditions (each in start order).
// A wait set in a frame is looked at from the next frame on, except EndOfFrame.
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
    // In start order.
    std::vector<std::string> RunningNames() const;
    void StopAll();

    // Called by the awaiters: the sequence now waits on `kind`.
    void Park(detail::SequenceState& s, coro::coroutine_handle<> leaf, detail::WaitKind kind, double seconds,
              std::function<bool()>&& predicate);
    void ParkNextFrame(detail::SequenceState& s, coro::coroutine_handle<> leaf) {
        s.leaf = leaf;
        s.wait = detail::WaitKind::NextFrame;
        s.listed = true;
        frameWaits_.Push({&s, s.id, *frameCount_});
    }

private:
    struct Parked {
        detail::SequenceState* state;
        std::uint64_t id;
        int frame;  // when the wait was set
    };
    struct WaitList {
        std::vector<Parked> entries;
        bool inOrder = true;  // entries are in start order
        void Push(const Parked& p) {
            if (!entries.empty() && p.id < entries.back().id) inOrder = false;
            entries.push_back(p);
        }
    };
    struct Timer {
        double due;
        std::uint64_t id;
        detail::SequenceState* state;
        int frame;
    };
    // Timers taken in due order, by (due, id): a wheel of slots of 1/kSlotsPerSecond s that covers
    // the next kSlots slots, and a heap for the timers beyond it, which move into the wheel as it
    // turns. A slot is a list threaded through the waiting states themselves, so a push writes
    // only the state just resumed and the slot's head; a frame sorts only the few slots that came due.
    struct TimerQueue {
        static constexpr double kSlotsPerSecond = 1024.0;
        static constexpr std::int64_t kSlots = 4096;
        std::vector<detail::SequenceState*> slots;  // head of slot n at n % kSlots, made at the first push
        std::vector<Timer> far;                 // a min-heap on (due, id): due beyond the wheel
        std::int64_t base = 0;                  // the earliest slot that may hold a timer
        std::size_t count = 0;                  // in the wheel and the heap
        std::size_t stale = 0;                  // entries of sequences that ended while waiting
        void Push(const Timer& t);
        bool Empty() const { return count == 0; }
        std::size_t Size() const { return count; }
        // Appends the timers due by `now` to `out`, in (due, id) order, and takes them out.
        void TakeDue(double now, std::vector<Timer>& out);
        // Takes out the timers of ended sequences; their states are appended to `gone`.
        void DropEnded(std::vector<detail::SequenceState*>& gone);

    private:
        static std::int64_t SlotOf(double due);
        detail::SequenceState*& SlotAt(std::int64_t slot) { return slots[static_cast<std::size_t>(((slot % kSlots) + kSlots) % kSlots)]; }
        void Place(const Timer& t);
        // Appends the states on the list `head` to `out` as timers; the list is left empty.
        std::size_t Drain(detail::SequenceState*& head, std::vector<Timer>& out);
        void Refill();
    };
    enum class ListMode { Frame, Condition, EndOfFrame };

    void Resume(detail::SequenceState& s);
    [[gnu::cold]] void Failed(detail::SequenceState& s);
    bool TestCondition(detail::SequenceState& s, bool& ready);
    void Finish(detail::SequenceState& s);
    void Release(detail::SequenceState& s);
    void RunTimers(TimerQueue& queue, double now, int frame);
    void RunList(WaitList& list, int frame, ListMode mode);
    void DropStale(TimerQueue& queue);

    std::vector<std::shared_ptr<detail::SequenceState>> states_;
    WaitList frameWaits_;
    WaitList conditionWaits_;
    WaitList endOfFrameWaits_;
    TimerQueue gameTimers_;
    TimerQueue realTimers_;
    std::vector<Parked> batch_;
    std::vector<Timer> dueTimers_;
    std::vector<Timer> laterTimers_;
    const Clock* clock_ = nullptr;
    const int* frameCount_ = nullptr;
    std::uint64_t nextId_ = 1;
};

inline void detail::ParkNextFrame(SequenceState& state, coro::coroutine_handle<> leaf) {
    state.scheduler->ParkNextFrame(state, leaf);
}

}  // namespace engine
