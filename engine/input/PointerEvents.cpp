/*
 * Turns the frame's pointer states into press, drag and release callbacks on scene objects. For a
 * new press, Dispatch calls HitTest, which casts a ray from ScreenPointToRay into the physics
 * world, and records the object in presses_; later frames go to that object without another hit
 * test. Callbacks may destroy objects or change presses_, so targets are held as Ref and looked up
 * again after calls.
 */
#include "engine/input/PointerEvents.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BehaviourCalls.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
PointerEventData DataOf(const PointerState& p, Vector2 position, Vector2 delta) {
    PointerEventData d;
    d.position = position;
    d.delta = delta;
    d.pointerId = p.id;
    return d;
}
}  // namespace

Ray PointerEvents::ScreenPointToRay(const Camera& camera, Vector2 pixel, Vector2 screenSize) {
    // A size of zero or less is replaced by 1 to avoid dividing by zero.
    const float w = screenSize.x > 0 ? screenSize.x : 1.0f;
    const float h = screenSize.y > 0 ? screenSize.y : 1.0f;
    const glm::mat4 toWorld = glm::inverse(camera.projectionMatrix(w / h) * camera.worldToCameraMatrix());
    // Pixels map to -1..1 across the screen: pixel 960 of 1280 gives 0.5.
    const float x = pixel.x / w * 2.0f - 1.0f;
    const float y = pixel.y / h * 2.0f - 1.0f;
    glm::vec4 nearPoint = toWorld * glm::vec4(x, y, -1.0f, 1.0f);
    glm::vec4 farPoint = toWorld * glm::vec4(x, y, 1.0f, 1.0f);
    // Such a small w cannot be divided by, so the ray falls back to the camera's position and
    // forward direction.
    if (std::abs(nearPoint.w) < 1e-12f || std::abs(farPoint.w) < 1e-12f) return Ray(camera.GetTransform().Position(), camera.GetTransform().Forward());
    const Vector3 from = Vector3(nearPoint) / nearPoint.w;
    const Vector3 to = Vector3(farPoint) / farPoint.w;
    return Ray(from, to - from);
}

GameObject* PointerEvents::HitTest(Vector2 pixel, Vector2 screenSize) const {
    Camera* camera = Camera::Current();
    if (!camera) return nullptr;
    const Ray ray = ScreenPointToRay(*camera, pixel, screenSize);
    // A far plane that is infinite, NaN or not positive gives a reach of 1000 instead.
    const float reach = std::isfinite(camera->farClipPlane) && camera->farClipPlane > 0 ? camera->farClipPlane : 1000.0f;
    // Objects moved by code since the last physics step are hit where they are now.
    Physics::SyncTransforms();
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, reach, layerMask)) return nullptr;
    Collider* c = hit.collider.Get();
    return c ? &c->GetGameObject() : nullptr;
}

GameObject* PointerEvents::PressTarget(int pointerId) const {
    for (auto& p : presses_)
        if (p.pointerId == pointerId) return p.target.Get();
    return nullptr;
}

void PointerEvents::Dispatch(InputSystem& input) {
    // Copies: a callback may feed the input system or change the presses.
    const std::vector<PointerState> pointers = input.Pointers();
    for (const PointerState& p : pointers) {
        auto press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& x) { return x.pointerId == p.id; });
        // Pressed again while we still held it: it was lifted within the frame, so that press ended.
        if (press != presses_.end() && p.pressed) {
            // The target is copied first because erasing invalidates the iterator. The entry goes
            // before the callback, so PressTarget no longer reports the old press.
            Ref<GameObject> old = press->target;
            presses_.erase(press);
            press = presses_.end();
            if (GameObject* go = old.Get()) {
                auto data = DataOf(p, p.pressPosition, {0, 0});
                detail::CallBehaviours(*go, "OnPointerUp", [&](Behaviour& b) { b.OnPointerUp(data); });
            }
        }
        if (press == presses_.end()) {
            // A pointer without a recorded press waits for a new one, so dragging onto an object
            // does not press it. IsCaptured covers claimed pointers too.
            if (!p.pressed || input.IsCaptured(p.id)) continue;
            GameObject* target = HitTest(p.pressPosition, input.ScreenSize());
            if (!target) continue;
            // Recorded before OnPointerDown, so PressTarget already answers inside that callback.
            presses_.push_back({p.id, Ref<GameObject>(target)});
            auto data = DataOf(p, p.pressPosition, {0, 0});
            detail::CallBehaviours(*target, "OnPointerDown", [&](Behaviour& b) { b.OnPointerDown(data); });
            // The callback may have changed presses_ and invalidated iterators, so the entry is
            // searched for again.
            press = std::find_if(presses_.begin(), presses_.end(), [&](const Press& x) { return x.pointerId == p.id; });
            if (press == presses_.end()) continue;
        }
        Ref<GameObject> target = press->target;
        // On release the entry goes before the last callbacks, which use the copied target. A tap
        // that moves within one frame still gets down, drag and up in that order.
        if (!p.held) presses_.erase(press);
        GameObject* go = target.Get();
        if (!go) {
            // The object went while held: the press ends without callbacks.
            std::erase_if(presses_, [&](const Press& x) { return x.pointerId == p.id; });
            continue;
        }
        if (p.delta.x != 0 || p.delta.y != 0) {
            auto data = DataOf(p, p.position, p.delta);
            detail::CallBehaviours(*go, "OnDrag", [&](Behaviour& b) { b.OnDrag(data); });
        }
        if (!p.held) {
            auto data = DataOf(p, p.position, {0, 0});
            // OnDrag may have destroyed the object, so the reference is checked again.
            if (GameObject* still = target.Get())
                detail::CallBehaviours(*still, "OnPointerUp", [&](Behaviour& b) { b.OnPointerUp(data); });
        }
    }
}

}  // namespace engine
