// Marks its object to survive every later scene load. No duplicate check: each object created
// with it adds one more persistent object.
#pragma once

#include "engine/core/Behaviour.h"

class DontDestroyResources_ : public engine::Behaviour {
public:
    void Awake() override;
};
