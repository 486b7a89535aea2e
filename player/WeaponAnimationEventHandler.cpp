/*
 * Passes footstep events from a tool's model to the owner's FootstepPlayer, looking up the parent
 * Weapon in Awake and again when an event finds that reference empty.
 */
#include "player/WeaponAnimationEventHandler.h"

#include "engine/core/GameObject.h"
#include "player/Controller.h"
#include "player/RandomPlayer.h"
#include "player/Weapon.h"

void WeaponAnimationEventHandler::Awake() { weapon_ = engine::Ref<Weapon>(GetComponentInParent<Weapon>()); }

void WeaponAnimationEventHandler::PlayFootstep() {
    Weapon* w = weapon_.Get();
    if (!w) weapon_ = engine::Ref<Weapon>(w = GetComponentInParent<Weapon>());
    Controller* owner = w ? w->m_Owner.Get() : nullptr;
    if (RandomPlayer* player = owner ? owner->FootstepPlayer.Get() : nullptr) player->PlayRandom();
}
