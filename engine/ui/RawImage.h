// Draws a texture as it is (video frames, downloaded pictures), with a chosen part of it.
#pragma once

#include <memory>

#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture2D> texture;
    // The part of the texture drawn, in texture coordinates.
    Rect uvRect{0, 0, 1, 1};

    void Emit(UiDrawList& list, const RectTransform& rt, float alpha, int canvasOrder) override;
    void RecordLook(UiStateRecord& record) const override;
};

}  // namespace engine
