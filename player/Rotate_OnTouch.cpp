/*
 * Pointer presses and releases pause and resume the automatic spin through canRotate, while OnDrag
 * turns the object without consulting it. The drag angle is negated, so positive pointer movement
 * gives a negative turn.
 */
#include "player/Rotate_OnTouch.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

void Rotate_OnTouch::OnDrag(const engine::PointerEventData&) {
    // The engine's own pointer, not the touch-control axes.
    GetTransform().RotateAround(engine::math::up, -(engine::Input::GetPointerAxis("Mouse X") * rotSpeed));
}

void Rotate_OnTouch::OnPointerDown(const engine::PointerEventData&) { canRotate = false; }
void Rotate_OnTouch::OnPointerUp(const engine::PointerEventData&) { canRotate = true; }

void Rotate_OnTouch::Update() {
    if (canRotate && Auto_Rotate) GetTransform().RotateAround(engine::math::up, Auto_rotSpeed);
}
