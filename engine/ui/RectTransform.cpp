/*
 * Turns anchors, pivot and offsets into rectangles, converts between a control's units and screen
 * pixels through the stored affine, and indexes each RectTransform in UiSystem under the address
 * of its object's Transform. The conversions read the last layout's results, so changed anchors
 * show in them only after the next layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Rect RectTransform::ComputeRectInParent(const Rect& parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 anchoredPosition,
                                        Vector2 sizeDelta) {
    // On x, with the parent at -100 and 200 wide, anchors 0 to 1, pivot 0.5, position 0 and
    // sizeDelta -20: lo is -100, hi is 100, the size is 180 and the pivot lands at 0, so the
    // rectangle starts at -90.
    const Vector2 lo{parent.x + aMin.x * parent.width, parent.y + aMin.y * parent.height};
    const Vector2 hi{parent.x + aMax.x * parent.width, parent.y + aMax.y * parent.height};
    const Vector2 size = hi - lo + sizeDelta;
    // The anchored position is the pivot's offset from the point of the anchor span at the pivot.
    const Vector2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
    out[0] = affine_.Apply({rect_.x, rect_.y});
    out[1] = affine_.Apply({rect_.x, rect_.yMax()});
    out[2] = affine_.Apply({rect_.xMax(), rect_.yMax()});
    out[3] = affine_.Apply({rect_.xMax(), rect_.y});
}

Vector2 RectTransform::ScreenCenter() const { return affine_.Apply(rect_.center()); }

Vector2 RectTransform::LocalToScreen(Vector2 local) const { return affine_.Apply(local); }

bool RectTransform::ScreenToLocal(Vector2 pixel, Vector2& local) const {
    // The determinant of the two axes is near zero when scale has flattened the control; no
    // inverse exists then, and `local` is left untouched.
    const float det = affine_.axisX.x * affine_.axisY.y - affine_.axisY.x * affine_.axisX.y;
    if (std::fabs(det) < 1e-12f || !std::isfinite(det)) return false;
    const Vector2 d = pixel - affine_.origin;
    local.x = (d.x * affine_.axisY.y - d.y * affine_.axisY.x) / det;
    local.y = (affine_.axisX.x * d.y - affine_.axisX.y * d.x) / det;
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 pixel) const {
    if (!laidOut_) return false;
    Vector2 local;
    if (!ScreenToLocal(pixel, local)) return false;
    // A rectangle of no area takes no pointer.
    if (rect_.width <= 0 || rect_.height <= 0) return false;
    constexpr float eps = 1e-3f;
    return local.x >= rect_.x - eps && local.x <= rect_.xMax() + eps && local.y >= rect_.y - eps && local.y <= rect_.yMax() + eps;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const int a = axis == 0 ? 0 : 1;
    float parentSize = 0;
    if (Transform* p = GetTransform().Parent())
        if (auto* prt = Find(p->GetGameObject())) parentSize = a == 0 ? prt->rect_.width : prt->rect_.height;
    // Solves the size formula of ComputeRectInParent for sizeDelta: a size of 300 in a parent 400
    // wide with anchors 0.25 to 0.75 gives 300 - 200 = 100. The parent's size is that of the last
    // layout, or 0 without a parent rectangle.
    sizeDelta[a] = size - parentSize * (anchorMax[a] - anchorMin[a]);
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

RectTransform& RectTransform::Of(GameObject& go) {
    if (auto* rt = go.GetComponent<RectTransform>()) return *rt;
    auto& rt = go.AddComponent<RectTransform>();
    // Awake registers under the same key; doing it here too means the index does not depend on
    // Awake having run before this returns.
    if (auto* ui = UiSystem::CurrentOrNull()) {
        rt.indexKey_ = &go.GetTransform();
        ui->RegisterRect(rt.indexKey_, &rt);
    }
    return rt;
}

RectTransform* RectTransform::Find(const GameObject& go) { return go.GetComponent<RectTransform>(); }

void RectTransform::Awake() {
    if (auto* ui = UiSystem::CurrentOrNull()) {
        indexKey_ = &GetTransform();
        ui->RegisterRect(indexKey_, this);
    }
}

RectTransform::~RectTransform() {
    // Only the key's address is used: the object may be half torn down by now.
    if (!indexKey_) return;
    // Both are looked up afresh, and unregistering is skipped when either is already gone.
    if (auto* rt = Runtime::CurrentOrNull())
        if (auto* ui = rt->Find<UiSystem>()) ui->UnregisterRect(indexKey_, this);
}

}  // namespace engine
