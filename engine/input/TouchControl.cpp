#include "engine/input/TouchControl.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace engine {

void TouchControl::OnEnable() { Runtime::Current().Get<InputSystem>().AddControl(*this); }

void TouchControl::OnDisable() { Detach(); }

void TouchControl::OnDestroy() { Detach(); }

void TouchControl::Detach() {
    // During runtime teardown the input system may already be gone; never create it here.
    if (auto* rt = Runtime::CurrentOrNull())
        if (auto* input = rt->Find<InputSystem>()) input->RemoveControl(*this);
    pointer_ = -1;
}

bool TouchControl::Contains(const InputSystem& input, Vector2 p) const {
    const Vector2 size = input.ScreenSize();
    const float x0 = area.x * size.x, y0 = area.y * size.y;
    const float x1 = x0 + area.z * size.x, y1 = y0 + area.w * size.y;
    return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

const PointerState* TouchControl::Track(InputSystem& input) {
    if (pointer_ >= 0) {
        const PointerState* p = input.FindPointer(pointer_);
        // Lifted and pressed again inside one frame: that is a new press, which may land elsewhere.
        const bool repressed = p && p->pressed && p->released;
        if (p && !repressed) {
            if (!p->held) pointer_ = -1;
            return p;
        }
        input.ReleaseCapture(pointer_, *this);
        pointer_ = -1;
    }
    for (const PointerState& p : input.Pointers()) {
        if (!p.pressed || input.IsCaptured(p.id) || !Contains(input, p.pressPosition)) continue;
        if (!input.TryCapture(p.id, *this)) continue;
        if (p.held) pointer_ = p.id;
        return &p;
    }
    return nullptr;
}

}  // namespace engine
