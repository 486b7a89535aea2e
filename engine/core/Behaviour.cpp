/*
 * Turns changes of the enabled flag into life callbacks, and ties sequences and delayed calls to
 * the behaviour that started them. `enabled_` holds what was asked for, while `loop_` records
 * which callbacks have gone out, so each OnDisable answers an earlier OnEnable and Awake comes
 * before both. The current Runtime runs the sequences and invokes; only weak references to
 * sequences are kept here, for stopping them later.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/io/QuoteInput.h"

namespace engine {

Behaviour::~Behaviour() {
    if (auto* rt = Runtime::CurrentOrNull()) {
        rt->OnBehaviourDisabled(*this);
        for (auto& w : sequences_)
            if (auto s = w.lock()) rt->Sequences().Stop(SequenceHandle(s));
    }
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    detail::NoteLifeChange();
    // On an inactive object only the flag changes; no callback is delivered from here.
    if (!IsAlive() || !GetGameObject().ActiveInHierarchy()) return;
    auto& rt = Runtime::Current();
    if (value) {
        if (!loop_.awoken) {
            loop_.awoken = true;
            // Held across Awake so that `alive` can be tested first, before any member is read.
            auto self = Control();
            Guarded(*this, "Awake", [&] { Awake(); });
            // Awake may destroy or disable it again.
            if (!self->alive || !enabled_ || !GetGameObject().ActiveInHierarchy()) return;
        }
        // Awake may itself have switched the behaviour off and on; that nested call has then
        // delivered OnEnable, and this test prevents a second one.
        if (!loop_.enableDelivered && enabled_) {
            loop_.enableDelivered = true;
            rt.OnBehaviourEnabled(*this);
            Guarded(*this, "OnEnable", [&] { OnEnable(); });
        }
    } else if (loop_.enableDelivered) {
        loop_.enableDelivered = false;
        rt.OnBehaviourDisabled(*this);
        Guarded(*this, "OnDisable", [&] { OnDisable(); });
    }
}

bool Behaviour::IsActiveAndEnabled() const { return IsAlive() && enabled_ && GetGameObject().ActiveInHierarchy(); }

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    if (!IsAlive() || !GetGameObject().ActiveInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object " + QuoteInput(Name()) + " is inactive!");
        return {};
    }
    // Handles of finished sequences are swept in bulk once the list has doubled since the last
    // sweep, so a start costs amortised constant time however many sequences are still running.
    if (sequences_.size() >= sequenceSweepAt_) {
        std::erase_if(sequences_, [](auto& w) {
            auto s = w.lock();
            return !s || s->done;
        });
        // With 100 survivors the next sweep waits for 200 entries, unless the first-sweep minimum
        // is higher.
        sequenceSweepAt_ = std::max(kFirstSequenceSweep, 2 * sequences_.size());
    }
    auto handle = Runtime::Current().Sequences().Start(std::move(sequence), this);
    if (auto s = handle.Lock()) sequences_.push_back(s);
    return handle;
}

void Behaviour::StopSequence(SequenceHandle& handle) {
    Runtime::Current().Sequences().Stop(handle);
    handle.Reset();
}

void Behaviour::StopAllSequences() {
    auto* rt = Runtime::CurrentOrNull();
    if (!rt) return;
    // The list is moved out first, so a sequence started while others are being stopped joins the
    // fresh list and cannot invalidate this loop.
    auto list = std::move(sequences_);
    sequences_.clear();
    sequenceSweepAt_ = kFirstSequenceSweep;
    for (auto& w : list)
        if (auto s = w.lock()) rt->Sequences().Stop(SequenceHandle(s));
}

void Behaviour::Invoke(const std::string& name, float delay) {
    auto& rt = Runtime::Current();
    // The due time is absolute: at clock 10 a delay of 2 gives 12. The -1 sits where
    // InvokeRepeating passes its rate.
    rt.Invokes().Add(*this, name, rt.GetClock().time + delay, -1.0f);
}

void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate) {
    auto& rt = Runtime::Current();
    rt.Invokes().Add(*this, name, rt.GetClock().time + delay, rate);
}

void Behaviour::CancelInvoke(const std::string& name) { Runtime::Current().Invokes().Cancel(*this, &name); }
void Behaviour::CancelInvoke() { Runtime::Current().Invokes().Cancel(*this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return Runtime::Current().Invokes().IsPending(*this, name); }

// Returns false once a callback has cleared `watched.object`; no member is touched after that.
// Each flag is cleared before its callback, so re-entry cannot deliver it twice, and a behaviour
// that never awoke gets no OnDestroy.
bool Behaviour::DeliverEndCallbacks(const detail::ObjectControl& watched) {
    if (loop_.enableDelivered) {
        loop_.enableDelivered = false;
        Guarded(*this, "OnDisable", [&] { OnDisable(); });
        if (!watched.object) return false;
    }
    if (loop_.awoken) {
        loop_.awoken = false;
        Guarded(*this, "OnDestroy", [&] { OnDestroy(); });
        if (!watched.object) return false;
    }
    return true;
}

}  // namespace engine
