// Static input facade over the current runtime's input system, read by game code each frame.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

class InputSystem;

class Input {
public:
    // Smoothed named axis in [-1, 1] ("Horizontal", "Vertical"); "Mouse X" / "Mouse Y" are this
    // frame's look movement. Unknown names read 0.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetButton(const std::string& name);
    // True only in the frame the button went down.
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static bool GetKey(int keyCode);
    static bool GetKeyDown(int keyCode);
    static bool GetKeyUp(int keyCode);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The primary pointer in screen pixels, origin bottom-left (z is 0).
    static Vector3 mousePosition();
    // The primary pointer's own movement this frame on "Mouse X" / "Mouse Y", scaled by the input
    // system's pointer axis scale; it ignores the touch controls (drag-to-rotate reads this).
    static float GetPointerAxis(const std::string& name);

    // The current runtime's input system, or null when no runtime runs.
    static InputSystem* System();
};

}  // namespace engine
