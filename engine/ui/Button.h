// A pressable control: a press released over it clicks it when it is interactable. The click event
// holds the calls wired in the scene and listeners added at run time.
#pragma once

#include "engine/scene/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event onClick;

    // Clicks as a player would: nothing when not interactable.
    void Press();
    void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
