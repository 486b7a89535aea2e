// A directional light: it shines along its object's forward axis with a colour and an intensity.
// Plain data; the renderer lights meshes with the enabled lights of active objects.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Light : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    float intensity = 1;

    // Unit vector the light travels along (world space).
    Vector3 direction() const;
};

}  // namespace engine
