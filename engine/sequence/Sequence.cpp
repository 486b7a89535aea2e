#include "engine/sequence/Sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

void Park(SequenceState* state, coro::coroutine_handle<> leaf, WaitKind kind, double seconds,
          std::function<bool()>&& predicate) {
    if (!state || !state->scheduler) throw std::logic_error("a wait was awaited outside a running sequence");
    state->scheduler->Park(*state, leaf, kind, seconds, std::move(predicate));
}

}  // namespace detail

using detail::WaitKind;

namespace {

// Orders the timer heap so that its front is the earliest due, the earliest started among equals.
template <class T>
bool Later(const T& a, const T& b) {
    return a.due != b.due ? a.due > b.due : a.id > b.id;
}

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

}  // namespace

template <class T>
bool Earlier(const T& a, const T& b) {
    return a.due != b.due ? a.due < b.due : a.id < b.id;
}

std::int64_t SequenceScheduler::TimerQueue::SlotOf(double due) {
    // Waits of days or more (and endless ones) stay in the heap; the slot number stays exact.
    constexpr double kFar = 1e12;
    constexpr std::int64_t kFarSlot = std::int64_t{1} << 60;
    if (!(due < kFar)) return kFarSlot;
    if (due < -kFar) return -kFarSlot;
    const double scaled = due * kSlotsPerSecond;
    // The floor without a library call: a truncation, one less below zero when not whole.
    auto slot = static_cast<std::int64_t>(scaled);
    if (static_cast<double>(slot) > scaled) --slot;
    return slot;
}

void SequenceScheduler::TimerQueue::Place(const Timer& t) {
    // A timer already due goes to the earliest slot, which every frame looks at.
    const std::int64_t slot = std::max(SlotOf(t.due), base);
    if (slot - base < kSlots) {
        detail::SequenceState*& head = SlotAt(slot);
        t.state->timerDue = t.due;
        t.state->timerFrame = t.frame;
        t.state->timerNext = head;
        head = t.state;
    } else {
        far.push_back(t);
        std::push_heap(far.begin(), far.end(), Later<Timer>);
    }
}

void SequenceScheduler::TimerQueue::Push(const Timer& t) {
    if (slots.empty()) slots.assign(static_cast<std::size_t>(kSlots), nullptr);
    Place(t);
    ++count;
}

void SequenceScheduler::TimerQueue::Refill() {
    while (!far.empty() && SlotOf(far.front().due) - base < kSlots) {
        std::pop_heap(far.begin(), far.end(), Later<Timer>);
        const Timer t = far.back();
        far.pop_back();
        Place(t);
    }
}

std::size_t SequenceScheduler::TimerQueue::Drain(detail::SequenceState*& head, std::vector<Timer>& out) {
    std::size_t n = 0;
    for (detail::SequenceState* s = std::exchange(head, nullptr); s;) {
        detail::SequenceState* next = std::exchange(s->timerNext, nullptr);
        out.push_back({s->timerDue, s->id, s, s->timerFrame});
        s = next;
        ++n;
    }
    return n;
}

void SequenceScheduler::TimerQueue::TakeDue(double now, std::vector<Timer>& out) {
    if (count == 0) return;
    const std::int64_t target = SlotOf(now);
    const auto earlier = [](const Timer& a, const Timer& b) { return Earlier(a, b); };
    // Whole slots before the one `now` falls in.
    while (base < target && count > 0) {
        if (count == far.size()) {
            // The wheel is empty: turn it straight to the next slot that has a timer.
            const std::int64_t next = std::min(target, SlotOf(far.front().due));
            if (next > base) {
                base = next;
                Refill();
                continue;
            }
        }
        detail::SequenceState*& head = SlotAt(base);
        if (head) {
            const std::size_t first = out.size();
            count -= Drain(head, out);
            std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), earlier);
        }
        ++base;
        Refill();
    }
    if (count == 0) {
        base = std::max(base, target);
        return;
    }
    // The earliest slot left: what in it is due by now; the rest goes back on it.
    detail::SequenceState*& head = SlotAt(base);
    if (!head) return;
    const std::size_t first = out.size();
    Drain(head, out);
    const auto begin = out.begin() + static_cast<std::ptrdiff_t>(first);
    const auto notDue = std::partition(begin, out.end(), [now](const Timer& t) { return !(t.due > now); });
    for (auto it = notDue; it != out.end(); ++it) {
        it->state->timerNext = head;
        head = it->state;
    }
    count -= static_cast<std::size_t>(notDue - begin);
    out.erase(notDue, out.end());
    std::sort(begin, out.end(), earlier);
}

void SequenceScheduler::TimerQueue::DropEnded(std::vector<detail::SequenceState*>& gone) {
    std::size_t dropped = 0;
    for (auto& head : slots) {
        for (detail::SequenceState** link = &head; *link;) {
            detail::SequenceState* s = *link;
            if (s->done) {
                *link = std::exchange(s->timerNext, nullptr);
                gone.push_back(s);
                ++dropped;
            } else {
                link = &s->timerNext;
            }
        }
    }
    dropped += std::erase_if(far, [&](const Timer& t) {
        if (!t.state->done) return false;
        gone.push_back(t.state);
        return true;
    });
    std::make_heap(far.begin(), far.end(), Later<Timer>);
    count -= dropped;
    stale = 0;
}

SequenceScheduler::~SequenceScheduler() { StopAll(); }

SequenceHandle SequenceScheduler::Start(Sequence sequence, Behaviour* owner) {
    if (!sequence.Valid()) return {};
    clock_ = &Runtime::Current().GetClock();
    frameCount_ = &clock_->frameCount;
    auto state = std::make_shared<detail::SequenceState>();
    state->name = sequence.Name();
    auto handle = sequence.Release();
    handle.promise().state = state.get();
    state->root = handle;
    state->leaf = handle;
    state->id = nextId_++;
    state->owner = owner;
    state->scheduler = this;
    if (owner) state->ownerControl = owner->Control();
    state->slot = states_.size();
    states_.push_back(state);
    Resume(*state);
    return SequenceHandle(state);
}

void SequenceScheduler::Park(detail::SequenceState& s, coro::coroutine_handle<> leaf, WaitKind kind, double seconds,
                             std::function<bool()>&& predicate) {
    const int frame = clock_->frameCount;
    s.leaf = leaf;
    s.wait = kind;
    s.listed = true;
    switch (kind) {
        case WaitKind::NextFrame: ParkNextFrame(s, leaf); break;
        case WaitKind::EndOfFrame: endOfFrameWaits_.Push({&s, s.id, frame}); break;
        case WaitKind::Until:
        case WaitKind::While:
            s.predicate = std::move(predicate);
            conditionWaits_.Push({&s, s.id, frame});
            break;
        case WaitKind::GameTime:
        case WaitKind::RealTime: {
            auto& queue = kind == WaitKind::GameTime ? gameTimers_ : realTimers_;
            double due = (kind == WaitKind::GameTime ? clock_->time : clock_->realtime) + seconds;
            // A wait of NaN seconds never ends; as a key it would break the heap's order.
            if (std::isnan(due)) due = std::numeric_limits<double>::infinity();
            queue.Push({due, s.id, &s, frame});
            break;
        }
        case WaitKind::None: s.listed = false; break;
    }
}

void SequenceScheduler::Stop(const SequenceHandle& handle) {
    auto s = handle.Lock();
    if (!s || s->done) return;
    s->stopRequested = true;
    // A sequence that stops itself is torn down once it has suspended.
    if (!s->running) Finish(*s);
}

// Ends the sequence now. Its state goes at once unless a wait entry still points at it; then it
// goes when that entry is taken. The caller must not touch `s` afterwards.
void SequenceScheduler::Finish(detail::SequenceState& s) {
    s.done = true;
    if (s.listed) {
        if (s.wait == WaitKind::GameTime) ++gameTimers_.stale;
        if (s.wait == WaitKind::RealTime) ++realTimers_.stale;
    }
    auto predicate = std::move(s.predicate);
    s.predicate = nullptr;
    if (s.root) {
        auto root = std::exchange(s.root, {});
        root.destroy();
    }
    if (!s.listed && !s.running) Release(s);
}

void SequenceScheduler::Release(detail::SequenceState& s) {
    const std::size_t slot = s.slot;
    if (slot == kNoSlot || slot >= states_.size() || states_[slot].get() != &s) return;
    s.slot = kNoSlot;
    auto keep = std::move(states_[slot]);
    if (slot + 1 != states_.size()) {
        states_[slot] = std::move(states_.back());
        states_[slot]->slot = slot;
    }
    states_.pop_back();
}

inline void SequenceScheduler::Resume(detail::SequenceState& s) {
    if (s.done) return;
    s.wait = WaitKind::None;
    s.running = true;
    s.leaf.resume();
    s.running = false;
    if (s.error) [[unlikely]] {
        Failed(s);
        return;
    }
    // Parked again means not at its end.
    if (s.stopRequested || (!s.listed && s.root.done())) Finish(s);
}

// An uncaught error ends the sequence; it is logged with the sequence's name.
void SequenceScheduler::Failed(detail::SequenceState& s) {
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
}

// False when the condition of an Until or While wait threw: the sequence then ends with the error.
bool SequenceScheduler::TestCondition(detail::SequenceState& s, bool& ready) {
    // Held here while it runs: the condition may stop its own sequence, which drops the state's copy.
    auto predicate = std::move(s.predicate);
    try {
        bool value = predicate && predicate();
        ready = s.wait == WaitKind::Until ? value : !value;
        if (!s.done && !ready) s.predicate = std::move(predicate);
        return true;
    } catch (...) {
        detail::LogCallbackError("condition of sequence " + (s.name.empty() ? std::string("(unnamed)") : s.name));
        if (!s.done) Finish(s);
        return false;
    }
}

void SequenceScheduler::DropStale(TimerQueue& queue) {
    std::vector<detail::SequenceState*> gone;
    queue.DropEnded(gone);
    for (auto* s : gone) {
        s->listed = false;
        Release(*s);
    }
}

void SequenceScheduler::RunTimers(TimerQueue& queue, double now, int frame) {
    // Entries of ended sequences are dropped as they come due; many of them at once are dropped
    // in one sweep, so long waits of stopped sequences do not pile up.
    if (queue.stale > 64 && queue.stale * 2 > queue.Size()) DropStale(queue);
    if (queue.Empty()) return;
    dueTimers_.clear();
    laterTimers_.clear();
    queue.TakeDue(now, dueTimers_);
    if (dueTimers_.empty()) return;
    // Set in this frame (before this phase): looked at from the next frame on.
    std::size_t kept = 0;
    for (const Timer& t : dueTimers_) {
        if (t.frame == frame) laterTimers_.push_back(t);
        else dueTimers_[kept++] = t;
    }
    dueTimers_.resize(kept);
    for (const Timer& t : laterTimers_) queue.Push(t);
    // What the resumed sequences start or wait on now goes to the queue, not to this batch.
    auto due = std::move(dueTimers_);
    for (const Timer& t : due) {
        auto& s = *t.state;
        if (s.done) {
            --queue.stale;
        } else if (s.ownerControl && !s.ownerControl->alive) {
            Finish(s);
            --queue.stale;
        }
        s.listed = false;
        if (s.done) {
            Release(s);
            continue;
        }
        Resume(s);
    }
    due.clear();
    dueTimers_ = std::move(due);  // keeps its capacity for the next frame
}

void SequenceScheduler::RunList(WaitList& list, int frame, ListMode mode) {
    auto batch = std::move(batch_);
    batch.clear();
    batch.swap(list.entries);
    const bool inOrder = list.inOrder;
    list.inOrder = true;
    std::size_t count = batch.size();
    if (mode != ListMode::EndOfFrame) {
        // Waits set in this frame before this phase are at the end; they stay for the next frame.
        while (count > 0 && batch[count - 1].frame == frame) --count;
        for (std::size_t i = count; i < batch.size(); ++i) list.Push(batch[i]);
    }
    if (!inOrder)
        std::sort(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(count),
                  [](const Parked& a, const Parked& b) { return a.id < b.id; });
    if (mode != ListMode::Condition) {
        // No owner check here: an owner that dies or is deactivated stops its sequences at once.
        for (std::size_t i = 0; i < count; ++i) {
            auto& s = *batch[i].state;
            s.listed = false;
            if (s.done) {
                Release(s);
                continue;
            }
            Resume(s);
        }
        count = 0;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const Parked p = batch[i];
        auto& s = *p.state;
        if (!s.done && s.ownerControl && !s.ownerControl->alive) Finish(s);
        if (!s.done && mode == ListMode::Condition) {
            bool ready = false;
            if (TestCondition(s, ready) && !ready && !s.done) {
                list.Push(p);
                continue;
            }
        }
        s.listed = false;
        if (s.done) {
            Release(s);
            continue;
        }
        Resume(s);
    }
    batch.clear();
    batch_ = std::move(batch);
}

void SequenceScheduler::ResumeFrameWaits() {
    const Clock& clock = Runtime::Current().GetClock();
    clock_ = &clock;
    frameCount_ = &clock.frameCount;
    const int frame = clock.frameCount;
    RunTimers(gameTimers_, clock.time, frame);
    RunTimers(realTimers_, clock.realtime, frame);
    if (!frameWaits_.entries.empty()) RunList(frameWaits_, frame, ListMode::Frame);
    if (!conditionWaits_.entries.empty()) RunList(conditionWaits_, frame, ListMode::Condition);
}

void SequenceScheduler::ResumeEndOfFrame() {
    clock_ = &Runtime::Current().GetClock();
    frameCount_ = &clock_->frameCount;
    if (!endOfFrameWaits_.entries.empty()) RunList(endOfFrameWaits_, clock_->frameCount, ListMode::EndOfFrame);
}

std::size_t SequenceScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(states_.begin(), states_.end(), [](auto& s) { return !s->done; }));
}

std::vector<std::string> SequenceScheduler::RunningNames() const {
    std::vector<const detail::SequenceState*> running;
    for (auto& s : states_)
        if (!s->done) running.push_back(s.get());
    std::sort(running.begin(), running.end(), [](auto* a, auto* b) { return a->id < b->id; });
    std::vector<std::string> out;
    out.reserve(running.size());
    for (auto* s : running) out.push_back(s->name);
    return out;
}

void SequenceScheduler::StopAll() {
    // Move out first: destroying frames may run destructors that touch the scheduler.
    auto states = std::move(states_);
    states_.clear();
    frameWaits_ = {};
    conditionWaits_ = {};
    endOfFrameWaits_ = {};
    gameTimers_ = {};
    realTimers_ = {};
    for (auto& s : states) {
        s->listed = false;
        s->slot = kNoSlot;
    }
    for (auto& s : states)
        if (!s->done && !s->running) Finish(*s);
}

}  // namespace engine
