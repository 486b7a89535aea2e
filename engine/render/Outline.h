// A highlight drawn around an object's meshes (its own and its children's) while the component is
// enabled: a band of `OutlineWidth` pixels in `OutlineColor` on the screen just outside the
// object's silhouette. The desktop renderer draws it; headless runs keep the settings only.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Outline : public Behaviour {
public:
    enum class Mode {
        // The band is drawn whether the object is in view or hidden behind other geometry.
        OutlineAll = 0,
        // As OutlineAll, and the object itself is covered with a faint tint of the colour.
        OutlineAndSilhouette = 1,
    };
    static constexpr float kMaxWidth = 10.0f;

    Mode OutlineMode = Mode::OutlineAll;
    Color OutlineColor{1, 1, 1, 1};
    // Pixels at the window's size; drawn rounded and clamped to kMaxWidth.
    float OutlineWidth = 2.0f;

    // The width the renderer draws, in whole pixels (0 for NaN, infinite and negative values).
    int DrawnWidth() const;
};

// Registers "Outline" with its fields (OutlineMode as an integer, OutlineColor, OutlineWidth).
void RegisterOutlineTypes();

}  // namespace engine
