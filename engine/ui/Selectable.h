// Base of the controls a player presses (buttons, sliders): the interactable flag and the looks
// of the normal, pressed and disabled states, tinted onto a target graphic.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;

class Selectable : public Behaviour {
public:
    bool interactable = true;
    // The graphic that shows the state; the graphic on this object when unset.
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const;  // own flag and every canvas group above
    bool IsPressed() const { return pressed_; }
    void SetInteractable(bool value) { interactable = value; }

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    // Shows the current state on the target graphic, else `own` (the graphic on this object), else
    // the one found on the object. The layout pass calls it every frame.
    void ApplyLook(Graphic* own = nullptr);
    // The same with the canvas groups' verdict already known (the layout pass has it).
    void ApplyLook(Graphic* own, bool groupsAllow);

protected:
    bool pressed_ = false;
};

}  // namespace engine
