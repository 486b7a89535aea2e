// On-screen stick: a drag that starts inside its area publishes two named axes, the drag offset
// divided by the radius, clamped to unit length, with a dead zone around the centre.
#pragma once

#include <string>

#include "engine/input/TouchControl.h"

namespace engine {

class Joystick : public TouchControl {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    // Screen pixels of drag that give full deflection.
    float radius = 100.0f;
    // Deflections below this fraction of full read 0; above it the range is rescaled to 0..1.
    float deadZone = 0.1f;
    // The stick's centre is where the drag began; otherwise the centre of the area.
    bool floating = true;

    void Sample(InputSystem& input) override;
    void OnDisable() override;

    // The deflection published this frame, each component in [-1, 1], length at most 1.
    Vector2 Value() const { return value_; }
    bool IsHeld() const { return CapturedPointer() >= 0; }

private:
    Vector2 value_{0, 0};
};

}  // namespace engine
