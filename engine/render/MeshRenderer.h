// Draws one built-in mesh with its object's transform, in a material or a plain colour. Plain
// data; only the renderer reads it.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

class MeshRenderer : public Behaviour {
public:
    PrimitiveType mesh = PrimitiveType::Cube;
    // Shared with every renderer naming the same resource: a change shows on all of them.
    std::shared_ptr<Material> material;
    // Used when there is no material.
    Color color{1, 1, 1, 1};

    // The material's colour, else `color`.
    Color EffectiveColor() const { return material ? material->color : color; }
    std::shared_ptr<Texture2D> EffectiveTexture() const { return material ? material->mainTexture() : nullptr; }
};

}  // namespace engine
