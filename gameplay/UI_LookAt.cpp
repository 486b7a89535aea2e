#include "gameplay/UI_LookAt.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void UI_LookAt::LateUpdate() {
    if (!cam) {
        // Taken this frame, faced from the next.
        cam = engine::Ref<engine::Camera>(engine::Camera::Current());
        return;
    }
    engine::Transform& t = GetGameObject().GetTransform();
    const engine::Vector3 d = cam->GetGameObject().GetTransform().Position() - t.Position();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-6f && std::fabs(d.y) < 1e-6f) return;
    constexpr float kDegrees = 57.29577951308232f;
    // Forward (+Z) along d: yaw about Y, then pitch about X (positive pitches down).
    t.SetEulerAngles({-std::atan2(d.y, flat) * kDegrees, std::atan2(d.x, d.z) * kDegrees, 0});
}
