// Base of the on-screen touch controls: an area of the screen that takes pointers pressed inside
// it and, once per frame in the input phase, publishes named axes, buttons or keys.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class InputSystem;
struct PointerState;

class TouchControl : public Behaviour {
public:
    // x, y, width, height as fractions of the screen, origin at the bottom-left corner.
    Vector4 area{0, 0, 1, 1};

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Reads this frame's pointers and publishes; called by the input system.
    virtual void Sample(InputSystem& input) = 0;

    bool Contains(const InputSystem& input, Vector2 screenPixel) const;
    // The pointer this control holds, or -1.
    int CapturedPointer() const { return pointer_; }

protected:
    // The pointer this control follows this frame: the one it holds, or one pressed inside the
    // area this frame that no other control holds. Null when none. On its last frame the pointer
    // reads released (not held); a press shorter than one frame is returned once, already up.
    const PointerState* Track(InputSystem& input);

private:
    void Detach();
    int pointer_ = -1;
};

}  // namespace engine
