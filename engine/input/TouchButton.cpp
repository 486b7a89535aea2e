#include "engine/input/TouchButton.h"

#include "engine/input/InputSystem.h"

namespace engine {

void TouchButton::Sample(InputSystem& input) {
    const PointerState* p = Track(input);
    pressed_ = p && p->held;
    // A tap shorter than a frame still reaches the button as a press.
    const bool began = p && p->pressed;
    if (!pressed_ && !began) return;
    if (!buttonName.empty()) input.PublishButton(buttonName, pressed_, began);
    if (keyCode >= 0) input.PublishKey(keyCode, pressed_, began);
}

void TouchButton::OnDisable() {
    TouchControl::OnDisable();
    pressed_ = false;
}

}  // namespace engine
