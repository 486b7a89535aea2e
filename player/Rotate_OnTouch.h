// A turntable for preview objects: dragging spins it about the vertical axis; it may also spin
// slowly by itself while not held.
#pragma once

#include "engine/core/Behaviour.h"

class Rotate_OnTouch : public engine::Behaviour {
public:
    float rotSpeed = 3;
    float Auto_rotSpeed = 3;
    bool Auto_Rotate = false;
    bool canRotate = true;

    void Update() override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
};
