/*
 * Emits one tinted quad over the laid-out rectangle, with uvRect giving its texture coordinates,
 * and nothing when the final alpha is zero or less.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

void RawImage::Emit(UiDrawList& list, const RectTransform& rt, float alpha, int canvasOrder) {
    const Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    detail::UiBeginTriangles(list, rt, texture, canvasOrder);
    detail::UiAddQuad(list, rt, rt.rect(), {uvRect.x, uvRect.y, uvRect.xMax(), uvRect.yMax()}, c);
}

}  // namespace engine
