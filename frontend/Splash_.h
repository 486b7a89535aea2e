// The first scene of the build: keeps the screen awake, waits `delay` seconds of game time and
// loads "MainMenu" directly, without a loading panel.
#pragma once

#include "engine/core/Behaviour.h"

class Splash_ : public engine::Behaviour {
public:
    static constexpr const char* kMainMenu = "MainMenu";

    float delay = 10.0f;

    void Awake() override;

private:
    engine::Sequence WaitAndLoad();
    engine::SequenceHandle wait_;
};
