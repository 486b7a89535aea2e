/*
 * Moves ammunition between the owner's supply and the clip, and copies the animator's current
 * state into m_CurrentState each frame. Selected and Reload take from the owner exactly what they
 * add to the clip, so the total is kept. Reload sets Reloading itself, but Update then overwrites
 * that with the state the animator reports.
 */
#include "player/Weapon.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "player/Controller.h"
#include "player/RandomPlayer.h"

void Weapon::Awake() {
    m_ClipContent = clipSize;
    animator_ = engine::Ref<engine::Animator>(GetComponentInChildren<engine::Animator>(true));
}

void Weapon::OnEnable() {
    // Restart the animator with the tool.
    if (auto* a = animator_.Get()) {
        a->SetEnabled(false);
        a->SetEnabled(true);
    }
}

void Weapon::Selected() {
    Controller* owner = m_Owner.Get();
    const int supply = owner ? owner->GetAmmo(ammoType) : 0;
    if (DisabledOnEmpty) GetGameObject().SetActive(supply != 0 || m_ClipContent != 0);
    auto* a = animator_.Get();
    // Speed at which the clip lasts fireRate seconds: a 1 s clip with fireRate 0.5 plays at 2. The
    // test above 0 avoids a division by zero.
    if (a && FireAnimationClip && fireRate > 0) a->SetFloat("fireSpeed", FireAnimationClip->length / fireRate);
    if (a && ReloadAnimationClip && reloadTime > 0) a->SetFloat("reloadSpeed", ReloadAnimationClip->length / reloadTime);
    m_CurrentState = WeaponState::Idle;
    // An empty clip is filled without the reload animation; supply 3 and clipSize 4 move 3.
    if (supply != 0 && m_ClipContent == 0 && owner) {
        const int moved = std::min(supply, clipSize);
        owner->ChangeAmmo(ammoType, -moved);
        m_ClipContent += moved;
    }
    if (a) a->SetTrigger("selected");
}

void Weapon::PutAway() {
    if (auto* a = animator_.Get()) a->Rebind();
}

void Weapon::Reload() {
    if (m_CurrentState != WeaponState::Idle || m_ClipContent == clipSize) return;
    Controller* owner = m_Owner.Get();
    const int supply = owner ? owner->GetAmmo(ammoType) : 0;
    if (supply > 0) {
        if (auto* player = owner->FootstepPlayer.Get(); player && ReloadAudioClip) player->PlayClip(ReloadAudioClip, 0.7f, 1.0f);
        m_CurrentState = WeaponState::Reloading;
        // Clip 1 of 4 with supply 2 moves 2. Without an owner supply is 0, so owner is not null
        // here.
        const int moved = std::min(supply, clipSize - m_ClipContent);
        m_ClipContent += moved;
        if (auto* a = animator_.Get()) a->SetTrigger("reload");
        owner->ChangeAmmo(ammoType, -moved);
    } else if (DisabledOnEmpty) {
        GetGameObject().SetActive(false);
    }
}

void Weapon::Update() {
    auto* a = animator_.Get();
    if (!a) return;
    // The controller may be gone while its tools live on (its component destroyed alone).
    if (Controller* owner = m_Owner.Get()) {
        a->SetFloat("speed", owner->Speed);
        a->SetBool("grounded", owner->Grounded());
    }
    const auto info = a->GetCurrentAnimatorStateInfo(0);
    const WeaponState previous = m_CurrentState;
    if (info.IsName("fire"))
        m_CurrentState = WeaponState::Firing;
    else if (info.IsName("reload"))
        m_CurrentState = WeaponState::Reloading;
    else
        m_CurrentState = WeaponState::Idle;
    // Acts on the frame that leaves "fire"; if the animator went straight to "reload", Reload
    // returns early because it needs Idle.
    if (previous == WeaponState::Firing && m_CurrentState != WeaponState::Firing && m_ClipContent == 0) Reload();
}
