// Moves its object into the HUD's control group once the game manager is live, so that it fades
// in and out with the other controls; then removes itself.
#pragma once

#include "engine/core/Behaviour.h"

class UISender : public engine::Behaviour {
public:
    void Update() override;
};
