// What a pointer callback is told: where the pointer is and how far it moved this frame.
#pragma once

#include "engine/core/Math.h"

namespace engine {

struct PointerEventData {
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    int pointerId = 0;
};

}  // namespace engine
