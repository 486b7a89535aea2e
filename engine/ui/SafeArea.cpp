/*
 * Links the component into its object's RectTransform, where the layout pass reads it, and on
 * destruction clears only its own link.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeArea::Awake() { RectTransform::Of(GetGameObject()).safeArea_ = Ref<SafeArea>(this); }

void SafeArea::OnDestroy() {
    if (auto* rt = RectTransform::Find(GetGameObject()); rt && rt->safeArea_.Get() == this) rt->safeArea_.Reset();
}

}  // namespace engine
