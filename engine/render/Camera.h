// A point of view: what the renderer draws from (the enabled camera with the highest depth), its
// projection, and world-to-screen mapping for game code. Plain data; it works without a window.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Behaviour {
public:
    // Renderer indices game code picks a look with; unknown indices draw as kNormalLook.
    static constexpr int kNormalLook = 0;
    static constexpr int kEyeVisionLook = 1;  // green, luminance-only image

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.01f;
    float farClipPlane = 1000;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    float depth = 0;
    int rendererIndex = kNormalLook;

    // World to camera space (x right, y up, z along the view), from the world pose, ignoring scale.
    glm::mat4 worldToCameraMatrix() const;
    // Camera space to GL clip space. Out-of-range settings are clamped (field of view to [1, 179],
    // near to at least 1e-4, far to beyond near) so that a bad value never yields a broken matrix.
    glm::mat4 projectionMatrix(float aspect) const;
    // Width over height of the screen the device reports.
    static float ScreenAspect();

    // x, y in [0, 1] across the view (0, 0 bottom-left), z the distance in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world, float aspect) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const { return WorldToViewportPoint(world, ScreenAspect()); }
    // Screen pixels, origin bottom-left (as input pointers are), z the distance in front.
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    // The enabled camera on an active object with the highest depth (the first loaded on a tie),
    // or null.
    static Camera* Current();
};

}  // namespace engine
