// Clips everything below it to its rectangle on screen (drawing and pointers alike).
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class RectMask2D : public Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
