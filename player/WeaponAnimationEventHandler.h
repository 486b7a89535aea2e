// Sits on a tool's model and turns the walk animation's footstep events into footstep sounds.
#pragma once

#include "engine/core/Behaviour.h"

class Weapon;

class WeaponAnimationEventHandler : public engine::Behaviour {
public:
    void Awake() override;
    void PlayFootstep();

private:
    engine::Ref<Weapon> weapon_;
};
