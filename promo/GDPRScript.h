// The consent hook of the ad layer; Android builds ask for nothing.
#pragma once

#include "engine/core/Behaviour.h"

class GDPRScript : public engine::Behaviour {
public:
    void Start() override {}
};
