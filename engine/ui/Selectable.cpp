/*
 * Tracks whether the control is pressed and tints a graphic to match. The pointer handlers and
 * OnDisable refresh the tint at once through ApplyLook, which asks IsInteractable unless the
 * caller passes the groups' verdict. A press counts only while interactable, but a release clears
 * it regardless.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // The groups as they are now (not as of the last layout), so a group locked this frame counts.
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        // A group that ignores its parents still counts itself, and so do the other groups on its
        // object; the walk ends only after that object.
        bool stop = false;
        for (auto* g : t->GetGameObject().GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!g->interactable) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

void Selectable::Awake() {
    auto& rt = RectTransform::Of(GetGameObject());
    rt.selectable_ = Ref<Selectable>(this);
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyLook();
}

void Selectable::OnDestroy() {
    if (auto* rt = RectTransform::Find(GetGameObject()); rt && rt->selectable_.Get() == this) rt->selectable_.Reset();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
    ApplyLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyLook();
}

void Selectable::ApplyLook(Graphic* own) { ApplyLook(own, IsInteractable()); }

void Selectable::ApplyLook(Graphic* own, bool groupsAllow) {
    Graphic* g = targetGraphic.Get();
    if (!g) g = own;
    if (!g) g = GetGameObject().GetComponent<Graphic>();
    if (!g) return;
    // Disabled wins over pressed. The own flag is tested again because the caller's verdict may
    // cover the groups alone.
    if (!groupsAllow || !interactable)
        g->tint = disabledColor;
    else if (pressed_)
        g->tint = pressedColor;
    else
        g->tint = normalColor;
}

}  // namespace engine
