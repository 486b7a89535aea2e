// Lets level data put a one-shot action of its own on a button (the HUD's action button unless
// another is set): armed by AssignEvents, the action runs on the next press, after which the
// button is cleared and hidden.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/Event.h"

namespace engine {
class Button;
}

class ButtonEventsAssign : public engine::Behaviour {
public:
    engine::Ref<engine::Button> Button;
    engine::Event OnButtonClick;

    void AssignEvents();
    void EndAssignEvents();
    // The click handler: fires OnButtonClick, then clears and hides the button.
    void Events();
};
