// Internal to the screen controls (unstable): appends triangles to the draw list, merging them into
// the previous command when texture, clip and canvas match.
#pragma once

#include <memory>

#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine::detail {

// Starts (or continues) a run of triangles for `rt` with `texture`.
void UiBeginTriangles(UiDrawList& list, const RectTransform& rt, const std::shared_ptr<Texture2D>& texture, int canvasOrder);
// One quad of `rt`'s local rectangle `local` with texture coordinates uv (u0 v0 u1 v1).
void UiAddQuad(UiDrawList& list, const RectTransform& rt, const Rect& local, Vector4 uv, Color color);
void UiAddTriangle(UiDrawList& list, const UiVertex& a, const UiVertex& b, const UiVertex& c);

}  // namespace engine::detail
