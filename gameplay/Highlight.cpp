/*
 * Gives objects one shared outline look and switches it on or off. Prepare comes first, since Show
 * has no effect until an outline exists.
 */
#include "gameplay/Highlight.h"

#include "engine/core/GameObject.h"

namespace Highlight {

namespace {
void Style(engine::Outline& o) {
    o.OutlineColor = kColor;
    o.OutlineWidth = kWidth;
    o.OutlineMode = engine::Outline::Mode::OutlineAll;
    o.SetEnabled(false);
}
}  // namespace

engine::Outline& AddTo(engine::GameObject& go) {
    auto& o = go.AddComponent<engine::Outline>();
    Style(o);
    return o;
}

// Calling this again while the outline is showing also hides it, because Style ends by disabling
// it.
void Prepare(engine::Ref<engine::Outline>& outline, bool highlightable, engine::GameObject& go) {
    if (highlightable && !outline) outline = &AddTo(go);
    if (auto* o = outline.Get()) Style(*o);
}

void Show(const engine::Ref<engine::Outline>& outline, bool status) {
    if (auto* o = outline.Get()) o->SetEnabled(status);
}

}  // namespace Highlight
