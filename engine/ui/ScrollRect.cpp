/*
 * Scrolls by changing the content's anchoredPosition, from drags, from the glide after a release
 * or from a requested position. The content is measured in the viewport's units through its
 * laid-out screen corners, and movements go back through pixels to the units of the content's
 * parent. Drags and glides are applied without limits; Clamp pulls the content back after the
 * layout pass has placed it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::Awake() { RectTransform::Of(GetGameObject()).scrollRect_ = Ref<ScrollRect>(this); }

void ScrollRect::OnDestroy() {
    if (auto* rt = RectTransform::Find(GetGameObject()); rt && rt->scrollRect_.Get() == this) rt->scrollRect_.Reset();
}

RectTransform* ScrollRect::ViewportRect() {
    if (auto* v = viewport.Get()) return v;
    return RectTransform::Find(GetGameObject());
}

namespace {
// The content's rectangle in the viewport's own units (both laid out), or false.
bool ContentInViewport(RectTransform& content, RectTransform& view, Rect& out) {
    if (!content.IsLaidOut() || !view.IsLaidOut()) return false;
    Vector2 c[4];
    content.GetScreenCorners(c);
    // Starts inverted so that the first corner replaces both bounds. Taking all four corners gives
    // the enclosing box even when the content is rotated relative to the view.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto& p : c) {
        Vector2 l;
        if (!view.ScreenToLocal(p, l)) return false;
        lo = glm::min(lo, l);
        hi = glm::max(hi, l);
    }
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}
// Screen pixels to the content's parent units.
Vector2 ToParentUnits(RectTransform& content, Vector2 deltaPixels) {
    Transform* p = content.GetTransform().Parent();
    auto* prt = p ? RectTransform::Find(p->GetGameObject()) : nullptr;
    if (!prt || !prt->IsLaidOut()) return deltaPixels;
    Vector2 a, b;
    // The delta is a direction, not a point: converting both pixel zero and the delta and
    // subtracting cancels the parent's origin, leaving only scale and rotation.
    if (!prt->ScreenToLocal({0, 0}, a) || !prt->ScreenToLocal(deltaPixels, b)) return deltaPixels;
    return b - a;
}
}  // namespace

Vector2 ScrollRect::normalizedPosition() const {
    auto* self = const_cast<ScrollRect*>(this);
    RectTransform* c = self->content.Get();
    RectTransform* v = self->ViewportRect();
    Rect cr;
    if (!c || !v || !ContentInViewport(*c, *v, cr)) return {0, 0};
    const Rect& vr = v->rect();
    Vector2 out{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float slack = (a == 0 ? cr.width - vr.width : cr.height - vr.height);
        if (slack <= 0) continue;
        // With the view at 0 and 200 wide, and the content at -75 and 500 wide, slack is 300 and
        // offset 75, giving 0.25. An axis without slack stays at 0.
        const float offset = a == 0 ? vr.x - cr.x : vr.y - cr.y;
        out[a] = std::clamp(offset / slack, 0.0f, 1.0f);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    RectTransform* c = content.Get();
    RectTransform* v = ViewportRect();
    Rect cr;
    if (!c || !v || !ContentInViewport(*c, *v, cr)) return;
    const Rect& vr = v->rect();
    Vector2 now = normalizedPosition();
    Vector2 moveLocal{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float slack = (a == 0 ? cr.width - vr.width : cr.height - vr.height);
        if (slack <= 0) continue;
        // The sign is negative because a higher position shows a later part, so the content moves
        // back. Going from 0.25 to 0.5 with a slack of 300 moves it by -75.
        moveLocal[a] = -(std::clamp(p[a], 0.0f, 1.0f) - now[a]) * slack;
    }
    // Viewport units to pixels to the content's parent units.
    const Vector2 px = v->LocalToScreen(moveLocal) - v->LocalToScreen({0, 0});
    c->anchoredPosition += ToParentUnits(*c, px);
}

void ScrollRect::OnPointerDown(const PointerEventData&) {
    // Holding the pointer down keeps LateUpdate from gliding, and a press stops a glide already
    // under way.
    dragging_ = true;
    velocity_ = {0, 0};
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 d = ToParentUnits(*c, e.delta);
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    c->anchoredPosition += d;
    const float dt = Time::unscaledDeltaTime();
    // Each drag event replaces the velocity, so the glide starts at the speed of the last one. A
    // frame of zero length keeps the earlier velocity instead of dividing by zero.
    if (dt > 0) velocity_ = d / dt;
}

void ScrollRect::OnPointerUp(const PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {0, 0};
}

void ScrollRect::LateUpdate() {
    if (dragging_ || (velocity_.x == 0 && velocity_.y == 0)) return;
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    c->anchoredPosition += velocity_ * dt;
    // Raising the rate to the elapsed time makes the slowdown independent of frame rate: at 0.135,
    // half a second keeps about 0.37 of the speed.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    // The decay alone only approaches zero, so a speed below one unit per second is cut to a stop.
    if (glm::length(velocity_) < 1.0f) velocity_ = {0, 0};
}

bool ScrollRect::Clamp() {
    RectTransform* c = content.Get();
    RectTransform* v = ViewportRect();
    Rect cr;
    if (!c || !v || !ContentInViewport(*c, *v, cr)) return false;
    const Rect& vr = v->rect();
    Vector2 fix{0, 0};
    for (int a = 0; a < 2; ++a) {
        const float cLo = a == 0 ? cr.x : cr.y, cHi = a == 0 ? cr.xMax() : cr.yMax();
        const float vLo = a == 0 ? vr.x : vr.y, vHi = a == 0 ? vr.xMax() : vr.yMax();
        // With the view at 0 to 200 and the content at 10 to 510, a gap shows on the low side and
        // the fix is -10.
        const float cSize = cHi - cLo, vSize = vHi - vLo;
        // Content smaller than the view rests at its upper / left edge.
        if (cSize <= vSize)
            fix[a] = a == 0 ? vLo - cLo : vHi - cHi;
        else if (cLo > vLo)
            fix[a] = vLo - cLo;
        else if (cHi < vHi)
            fix[a] = vHi - cHi;
    }
    // Tiny differences from rounding do not count as a move, which spares the layout pass a
    // repeat.
    if (std::fabs(fix.x) < 1e-3f && std::fabs(fix.y) < 1e-3f) return false;
    // Only the axis that was corrected loses its speed; the other keeps gliding.
    if (fix.x != 0) velocity_.x = 0;
    if (fix.y != 0) velocity_.y = 0;
    const Vector2 px = v->LocalToScreen(fix) - v->LocalToScreen({0, 0});
    c->anchoredPosition += ToParentUnits(*c, px);
    return true;
}

}  // namespace engine
