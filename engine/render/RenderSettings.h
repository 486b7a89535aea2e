// A scene's lighting settings: the ambient light that reaches every surface whatever the lights
// (a night house sets it low, so that its lamps and the flashlight matter). The renderer uses the
// first enabled one of the loaded scenes, else its own default.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class RenderSettings : public Behaviour {
public:
    // Linear RGB; the alpha is unused.
    Color ambientLight{0.35f, 0.35f, 0.38f, 1};

    // The enabled settings on an active object, the first loaded on a tie; null when none.
    static const RenderSettings* Current();
};

}  // namespace engine
