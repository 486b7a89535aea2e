/*
 * Fires an event after a delay and mirrors a held key into an animator flag each frame.
 */
#include "gameplay/LevelTriggers.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

void DelayTrigger::TriggerDelay(float t) {
    // NaN or infinity is no usable wait, so such a call is dropped before a sequence starts.
    if (!std::isfinite(t)) return;
    StartSequence(FireAfter(t).Named("DelayTrigger.TriggerDelay"));
}

engine::Sequence DelayTrigger::FireAfter(float t) {
    co_await engine::Wait(t);
    OnDelayTrigger.Invoke();
}

void StartCleaning::Start() {
    if (!Anim) Anim = GetComponentInChildren<engine::Animator>();
}

void StartCleaning::Update() {
    if (auto* a = Anim.Get()) a->SetBool(kPlayingParameter, engine::Input::GetKey(UseKey));
}
