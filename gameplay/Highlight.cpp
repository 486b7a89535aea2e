#include "gameplay/Highlight.h"

#include "engine/core/GameObject.h"

namespace Highlight {

engine::Outline& AddTo(engine::GameObject& go) {
    auto& o = go.AddComponent<engine::Outline>();
    o.OutlineColor = kColor;
    o.OutlineWidth = kWidth;
    o.OutlineMode = engine::Outline::Mode::OutlineAll;
    o.SetEnabled(false);
    return o;
}

void Show(const engine::Ref<engine::Outline>& outline, bool status) {
    if (auto* o = outline.Get()) o->SetEnabled(status);
}

}  // namespace Highlight
