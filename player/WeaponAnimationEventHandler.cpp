#include "player/WeaponAnimationEventHandler.h"

#include "engine/core/GameObject.h"
#include "player/Controller.h"
#include "player/RandomPlayer.h"
#include "player/Weapon.h"

void WeaponAnimationEventHandler::Awake() { weapon_ = engine::Ref<Weapon>(GetComponentInParent<Weapon>()); }

void WeaponAnimationEventHandler::PlayFootstep() {
    Weapon* w = weapon_.Get();
    if (!w) weapon_ = engine::Ref<Weapon>(w = GetComponentInParent<Weapon>());
    if (w && w->m_Owner && w->m_Owner->FootstepPlayer) w->m_Owner->FootstepPlayer->PlayRandom();
}
