/*
 * Draws one region of a texture as a single tinted quad, skipped when fully transparent.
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

void RawImage::RecordLook(UiStateRecord& record) const {
    Graphic::RecordLook(record);
    // Only the pointer is compared: new pixels in the same texture leave the record equal.
    record.Add(texture.get());
    record.Add(uvRect);
}

}  // namespace engine
