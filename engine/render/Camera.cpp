/*
 * Takes a world point through camera and clip space to viewport fractions and then pixels,
 * replacing unusable lens settings on the way, and picks the active camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/scene/Find.h"
#include "engine/services/Application.h"

namespace engine {

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = GetTransform();
    glm::mat4 pose = glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
    float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.0f, 179.0f) : 60.0f;
    float n = std::isfinite(nearClipPlane) ? std::max(nearClipPlane, 1e-4f) : 0.01f;
    // Keeps far beyond near so the depth range never becomes zero: near 0.01 with far 0 gives
    // 0.01001.
    float f = std::isfinite(farClipPlane) ? std::max(farClipPlane, n * 1.001f) : 1000.0f;
    float a = std::isfinite(aspect) && aspect > 0 ? aspect : 16.0f / 9.0f;
    // Camera space is left-handed like the world (+z forward), so no mirror is needed.
    return glm::perspectiveLH_NO(glm::radians(fov), a, n, f);
}

float Camera::ScreenAspect() {
    int w = Screen::width(), h = Screen::height();
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 16.0f / 9.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world, float aspect) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1);
    glm::vec4 clip = projectionMatrix(aspect) * view;
    // Here w equals the view depth, so a point in the camera's own plane would divide by zero; it
    // reports the centre instead.
    if (std::abs(clip.w) < 1e-12f)
        return {0.5f, 0.5f, view.z};
    // Maps -1..1 to 0..1, so 0 becomes 0.5. Behind the camera z is negative and x and y come out
    // mirrored, so check z first.
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Camera* Camera::Current() {
    Camera* best = nullptr;
    // The strict comparison keeps the earlier camera on a tie.
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->Enabled() && (!best || c->depth > best->depth))
            best = c;
    return best;
}

}  // namespace engine
