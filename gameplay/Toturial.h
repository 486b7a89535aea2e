// An overlay tutorial that ends at once: the tutorial object is lifted into the tutorial layer,
// the other touch controls are switched off, and the taught input (a virtual axis, a virtual key)
// or the manual button ends it. Used for the tool tutorial of the level start.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/Event.h"

namespace engine {
class Button;
class TouchControl;
class Transform;
}  // namespace engine

class Toturial : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> toturialObject;
    // A virtual axis of the touch controls; empty: no axis check.
    std::string AxisInput;
    // A virtual key code; 0: no key check.
    int ButtonInput = 0;
    engine::Ref<engine::Transform> DefaultParent;
    engine::Ref<engine::Transform> ToturialParent;
    engine::Ref<engine::Button> ManualBtn;
    std::vector<engine::Ref<engine::TouchControl>> OtherControls;
    // Touch controls named here (objects of any loaded scene, such as the player rig's) are
    // switched off with OtherControls: a level cannot reference the rig's controls directly.
    std::vector<std::string> OtherControlNames;
    engine::Event OnEventDone;
    bool ShowingToturial = false;
    int IndexOrderNo = 0;

    void Awake() override;
    void Update() override;

    void ShowToturial();
    void ShowToturial(float delay);
    virtual void ToturialSystem();
    // The manual button's handler: ends the tutorial while it shows, and only then, so that a tap
    // before the tutorial appears cannot use it up.
    void ManualBtnChk();

protected:
    // Ends a showing tutorial once (the flag goes down first, so a second ending input in the
    // same frame does nothing).
    virtual void EndShowing();
    // Overlay back in place, this layer hidden, the controls on again.
    void PutBack();
    void SetControls(bool enabled);

private:
    engine::Event::Token manualToken_ = 0;
    std::vector<engine::Ref<engine::TouchControl>> named_;
};
