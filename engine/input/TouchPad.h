// On-screen look area: a drag that starts inside it publishes its movement on two delta axes
// ("Mouse X", "Mouse Y" by default), measured in screen heights times a sensitivity.
#pragma once

#include <string>

#include "engine/input/TouchControl.h"

namespace engine {

class TouchPad : public TouchControl {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    // Axis units per screen height of drag (so the feel does not change with the resolution).
    float sensitivity = 1.0f;

    void Sample(InputSystem& input) override;

    // What was published this frame.
    Vector2 Delta() const { return delta_; }

private:
    Vector2 delta_{0, 0};
};

}  // namespace engine
