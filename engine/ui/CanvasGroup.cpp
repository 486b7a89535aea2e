/*
 * Links a CanvasGroup to its RectTransform, and on destruction clears the link only if it still
 * points here.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void CanvasGroup::Awake() { RectTransform::Of(GetGameObject()).group_ = Ref<CanvasGroup>(this); }

void CanvasGroup::OnDestroy() {
    if (auto* rt = RectTransform::Find(GetGameObject()); rt && rt->group_.Get() == this) rt->group_.Reset();
}

}  // namespace engine
