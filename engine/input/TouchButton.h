// On-screen button: while a pointer that pressed inside its area stays down, it holds a named
// button and/or a key code.
#pragma once

#include <string>

#include "engine/input/TouchControl.h"

namespace engine {

class TouchButton : public TouchControl {
public:
    // The button it holds ("Jump", "Run", ...); empty for none.
    std::string buttonName;
    // The key code it holds (48-57 digits, 105 I, ...); -1 for none.
    int keyCode = -1;

    void Sample(InputSystem& input) override;
    void OnDisable() override;

    bool IsPressed() const { return pressed_; }

private:
    bool pressed_ = false;
};

}  // namespace engine
