/*
 * Turns calls on a tween handle into changes to its record in the TweenManager. Each call looks
 * the record up again and does nothing when there is none, so handles can be kept after their
 * tween ends. Plain settings are written straight to the record; changes that concern the manager
 * go through it.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
// The record a handle names, or null (no runtime, finished, killed).
detail::TweenRecord* RecordOf(const Tween& t, TweenManager** manager = nullptr) {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt || t.generation() == 0) return nullptr;
    // Find is used instead of Get, so asking about a handle does not need a manager to exist.
    auto* m = rt->Find<TweenManager>();
    if (!m) return nullptr;
    if (manager) *manager = m;
    return m->Get(t);
}
}  // namespace

Tween& Tween::SetDelay(float seconds) {
    // Ignored once the tween has started. Both fields are set because delayLeft is the part still
    // to wait; a negative delay becomes 0.
    if (auto* r = RecordOf(*this); r && !r->started) r->delay = r->delayLeft = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = RecordOf(*this)) r->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto* r = RecordOf(*this)) {
        // Negative counts all mean forever and 0 means one play: -5 is stored as -1, 0 as 1, 3 as
        // 3.
        r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    TweenManager* m = nullptr;
    if (RecordOf(*this, &m)) m->SetRealTime(*this, realTime);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Has no effect after the start, unlike SetEase and SetLoops, which also change a running
    // tween.
    if (auto* r = RecordOf(*this); r && !r->started) r->relative = relative;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (auto* r = RecordOf(*this)) r->id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    TweenManager* m = nullptr;
    if (auto* r = RecordOf(*this, &m)) m->SetTarget(*r, slot_, const_cast<Object*>(&target));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* r = RecordOf(*this)) r->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* r = RecordOf(*this)) r->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto* r = RecordOf(*this)) r->onKill = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenManager* m = nullptr;
    if (RecordOf(*this, &m)) m->Kill(*this, complete);
}

void Tween::Complete() { Kill(true); }

void Tween::Restart() {
    TweenManager* m = nullptr;
    if (RecordOf(*this, &m)) m->Restart(*this);
}

void Tween::Pause() {
    if (auto* r = RecordOf(*this)) r->paused = true;
}

void Tween::Play() {
    if (auto* r = RecordOf(*this)) r->paused = false;
}

bool Tween::IsActive() const { return RecordOf(*this) != nullptr; }

// False while the delay runs, although IsActive is already true then.
bool Tween::IsPlaying() const {
    auto* r = RecordOf(*this);
    return r && r->started && !r->paused;
}

// An inactive handle gives 0, the same as a tween that has not advanced; IsActive tells them
// apart.
float Tween::Elapsed() const {
    auto* r = RecordOf(*this);
    return r ? r->elapsed : 0.0f;
}

}  // namespace engine
