// Keeps a control clear of the rows an ad banner may take at the top and the bottom of the screen:
// the layout pass stretches it over its parent less those rows, so the titles and buttons inside it
// are never under a banner. A background stays outside it and covers the whole screen. On a root
// canvas it shrinks the canvas itself (a HUD over the 3D view, which has no background).
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class SafeArea : public Behaviour {
public:
    // Which rows to keep clear.
    bool top = true;
    bool bottom = true;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
