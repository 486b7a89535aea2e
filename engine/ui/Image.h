// Draws a sprite (or a plain colour) in its rectangle: stretched, nine-sliced, or filled part way
// (horizontally, vertically or radially, as gauges and countdown rings are).
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1.0f;  // 0..1
    bool fillClockwise = true;
    // Simple and filled images keep the sprite's aspect, centred in the rectangle.
    bool preserveAspect = false;

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    void SetFillAmount(float amount);

    void Emit(UiDrawList& list, const RectTransform& rt, float alpha, int canvasOrder) override;
    void RecordLook(UiStateRecord& record) const override;
};

}  // namespace engine
