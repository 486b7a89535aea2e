// A supply pickup: a trigger that adds its supply to a controller that touches it, then goes.
#pragma once

#include "engine/core/Behaviour.h"

class AmmoBox : public engine::Behaviour {
public:
    int ammoType = 0;
    int amount = 0;
    void OnTriggerEnter(engine::Collider& other) override;
};
