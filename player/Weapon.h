// A tool the player holds in front of the camera: a clip of uses with a supply behind it, animator
// states "fire" and "reload", and effect particles while it is used.
#pragma once

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
class ParticleSystem;
}  // namespace engine

class Controller;

class Weapon : public engine::Behaviour {
public:
    enum class WeaponState { Idle = 0, Firing = 1, Reloading = 2 };

    bool Gun = false;
    int ammoType = -1;
    int clipSize = 4;
    float fireRate = 0.5f;
    float reloadTime = 2.0f;
    bool DisabledOnEmpty = false;
    std::shared_ptr<engine::AnimationClip> FireAnimationClip;
    std::shared_ptr<engine::AnimationClip> ReloadAnimationClip;
    std::shared_ptr<engine::AudioClip> ReloadAudioClip;
    engine::Ref<engine::ParticleSystem> WeaponParticles;

    int m_ClipContent = 0;
    WeaponState m_CurrentState = WeaponState::Idle;
    engine::Ref<Controller> m_Owner;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Run when the tool is taken in hand.
    void Selected();
    // Back to the animator's defaults when the tool is put away.
    void PutAway();
    // Refills the clip from the owner's supply (while "Reload" is held).
    void Reload();
    engine::Animator* Animator() const { return animator_.Get(); }

private:
    engine::Ref<engine::Animator> animator_;
};
