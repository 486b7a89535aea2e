/*
 * Links the fitter to its object's RectTransform on Awake, and on destruction clears that link
 * only if it still points here.
 */
#include "engine/ui/RatioFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void AspectRatioFitter::Awake() { RectTransform::Of(GetGameObject()).fitter_ = Ref<AspectRatioFitter>(this); }

void AspectRatioFitter::OnDestroy() {
    if (auto* rt = RectTransform::Find(GetGameObject()); rt && rt->fitter_.Get() == this) rt->fitter_.Reset();
}

}  // namespace engine
