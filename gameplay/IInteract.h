// The base of every object the player can look at through the crosshair and use with the shared
// action button: the progress id it reports, the caption shown while it is detected and an
// optional marker object of its own.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class IInteract : public engine::Behaviour {
public:
    // The interactable layer the detection ray targets.
    static constexpr int kInteractableLayer = 30;
    // Carried items ride on this layer.
    static constexpr int kCarriedLayer = 13;
    // The engine's ignore-raycast layer.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultLayer = 0;

    std::int32_t TaskID = 0;
    std::string ItemName;
    engine::Ref<engine::GameObject> Hud;

    // The crosshair has landed on this object.
    virtual void OnDetect() = 0;
    // The crosshair has left this object.
    virtual void GotUnDetect() = 0;
    // The action button was pressed while this object's handler was installed.
    virtual void ActionEvent() = 0;
    // The subclass's own reaction, called from ActionEvent.
    virtual void SpecificOnInteract() = 0;
    // A hook for the house cat; no interactable reacts to it.
    virtual void MakeTheAiCatConfuse() = 0;
    // The caption for the crosshair.
    virtual std::string GetItemName() = 0;
};
