/*
 * Looks up an animator among the children when none is assigned; death still takes effect without
 * one.
 */
#include "gameplay/NpcHealth.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

void NpcHealth::Start() {
    if (!anim) anim = engine::Ref<engine::Animator>(GetGameObject().GetComponentInChildren<engine::Animator>(true));
}

void NpcHealth::Dead() {
    if (IsDead) return;
    IsDead = true;
    if (auto* a = anim.Get()) a->CrossFadeInFixedTime("dead", 0.1f);
    OnDead.Invoke();
}
