// A scroll view: dragging inside it moves its content within the viewport, which clips it. The
// content stays within the viewport's bounds (clamped); it keeps gliding after a release when
// `inertia` is on.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour {
public:
    Ref<RectTransform> content;
    // The clipping window; this object's rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    // Share of the velocity kept per second of real time.
    float decelerationRate = 0.135f;

    // 0..1 along each axis (0 is the left / bottom end of the content).
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    Vector2 velocity() const { return velocity_; }

    void Awake() override;
    void OnDestroy() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void LateUpdate() override;

    // Keeps the content inside the viewport (from the laid-out rectangles); true when it moved it.
    // The layout pass calls it and lays the content out again then.
    bool Clamp();

private:
    RectTransform* ViewportRect();
    Vector2 velocity_{0, 0};
    bool dragging_ = false;
};

}  // namespace engine
