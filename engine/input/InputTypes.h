// Registers the touch controls (Joystick, TouchButton, TouchPad) and their fields with the
// component registry, for scenes and the content validator.
#pragma once

namespace engine {

void RegisterInputTypes();

}  // namespace engine
