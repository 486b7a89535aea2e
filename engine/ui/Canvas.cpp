/*
 * Computes a canvas's pixel scale and sorting order, and enters it in the UiSystem while it is
 * enabled. Nested canvases find their order by walking up the parent transforms.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ComputeScaleFactor(Vector2 screen) const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 && std::isfinite(scaleFactor) ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // Blending the logarithms keeps a screen twice as wide and half as high at scale 1 with 0.5.
    const float logW = std::log2(screen.x / referenceResolution.x);
    // A 3840x1080 screen against 1920x1080 gives logW 1 and logH 0; a match of 0.5 yields 2^0.5,
    // about 1.41.
    const float logH = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * match);
}

bool Canvas::IsRootCanvas() const {
    if (overrideSorting) return true;
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Canvas>()) return false;
    return true;
}

// Takes the order of the outermost canvas, unless a nearer one overrides sorting and ends the
// walk.
int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting) return sortingOrder;
    const Canvas* outer = this;
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* c = t->GetGameObject().GetComponent<Canvas>()) {
            outer = c;
            if (c->overrideSorting) break;
        }
    return outer->sortingOrder;
}

void Canvas::OnEnable() {
    RectTransform::Of(GetGameObject()).canvas_ = Ref<Canvas>(this);
    auto& ui = UiSystem::Current();
    // A fresh serial on every enable moves a re-enabled canvas behind its equals in enabling
    // order.
    enableSerial_ = ui.NextCanvasSerial();
    ui.AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = UiSystem::CurrentOrNull()) ui->RemoveCanvas(*this);
}

}  // namespace engine
