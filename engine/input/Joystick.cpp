/*
 * Measures the tracked pointer's offset from a centre, shapes it into a deflection and publishes
 * it on each Sample call.
 */
#include "engine/input/Joystick.h"

#include <cmath>

#include "engine/input/InputSystem.h"

namespace engine {

void Joystick::Sample(InputSystem& input) {
    value_ = {0, 0};
    const PointerState* p = Track(input);
    // A radius of zero or less leaves the stick at rest and avoids the division below.
    if (p && p->held && radius > 0) {
        const Vector2 size = input.ScreenSize();
        const Vector2 centre = floating ? p->pressPosition
                                        : Vector2{(area.x + area.z * 0.5f) * size.x, (area.y + area.w * 0.5f) * size.y};
        Vector2 v = (p->position - centre) / radius;
        float length = glm::length(v);
        if (length > 1.0f) {
            v /= length;
            length = 1.0f;
        }
        // The upper limit of 0.999 keeps 1 - dz above zero.
        const float dz = math::Clamp(deadZone, 0.0f, 0.999f);
        if (length <= dz || length <= 0.0f) {
            v = {0, 0};
        } else {
            // With dead zone 0.1, a length of 0.55 becomes 0.45 / 0.9 = 0.5; the direction is
            // unchanged.
            v *= ((length - dz) / (1.0f - dz)) / length;
        }
        value_ = v;
    }
    // Published every frame, 0 when idle, so that a stick that lets go reads 0 at once.
    if (!horizontalAxis.empty()) input.PublishAxis(horizontalAxis, value_.x);
    if (!verticalAxis.empty()) input.PublishAxis(verticalAxis, value_.y);
}

void Joystick::OnDisable() {
    TouchControl::OnDisable();
    value_ = {0, 0};
}

}  // namespace engine
