/*
 * Turns the tracked pointer's movement into axis values, publishing nothing when there is no
 * pointer.
 */
#include "engine/input/TouchPad.h"

#include "engine/input/InputSystem.h"

namespace engine {

void TouchPad::Sample(InputSystem& input) {
    delta_ = {0, 0};
    const PointerState* p = Track(input);
    if (!p) return;
    // Height divides both components, so equal drags count equally across and up.
    delta_ = p->delta / input.ScreenSize().y * sensitivity;
    if (!horizontalAxis.empty()) input.PublishAxis(horizontalAxis, delta_.x);
    if (!verticalAxis.empty()) input.PublishAxis(verticalAxis, delta_.y);
}

}  // namespace engine
