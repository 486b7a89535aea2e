// The button click for screens that have no music manager of their own: plays the live music
// manager's click.
#pragma once

#include "engine/core/Behaviour.h"

class UIClick : public engine::Behaviour {
public:
    void Play();
};
