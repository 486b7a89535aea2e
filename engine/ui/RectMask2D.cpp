/*
 * Links the mask to its object's RectTransform, made if absent, and on destruction clears only its
 * own link.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask2D::Awake() { RectTransform::Of(GetGameObject()).mask_ = Ref<RectMask2D>(this); }

void RectMask2D::OnDestroy() {
    if (auto* rt = RectTransform::Find(GetGameObject()); rt && rt->mask_.Get() == this) rt->mask_.Reset();
}

}  // namespace engine
