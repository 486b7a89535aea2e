// Pointer callbacks for scene objects: a pointer pressed over a collider (a ray from the current
// camera through the pointer) gives that object's behaviours OnPointerDown, then OnDrag in every
// frame it moves while held, and OnPointerUp when it is released, all to the object that took the
// press. Pointers held by a touch control are theirs alone.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Ray.h"

namespace engine {

class Camera;
class GameObject;
class InputSystem;

class PointerEvents {
public:
    // Layers the pointer ray can hit: every layer but "ignore raycast" (2).
    int layerMask = ~(1 << 2);

    // Runs at the end of the input phase, after the touch controls took their pointers.
    void Dispatch(InputSystem& input);
    // The object that pointer `pointerId` pressed on and still holds, or null.
    GameObject* PressTarget(int pointerId) const;

    // A ray from `camera` through `pixel` (origin bottom-left) of a screen `screenSize` pixels
    // large; it starts on the near plane.
    static Ray ScreenPointToRay(const Camera& camera, Vector2 pixel, Vector2 screenSize);
    // The object whose collider the ray from the current camera through `pixel` hits first, or
    // null (no camera, nothing hit).
    GameObject* HitTest(Vector2 pixel, Vector2 screenSize) const;

private:
    struct Press {
        int pointerId = 0;
        Ref<GameObject> target;
    };
    std::vector<Press> presses_;
};

}  // namespace engine
