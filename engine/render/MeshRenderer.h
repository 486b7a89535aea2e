// Draws one built-in mesh with its object's transform, in a material or a plain colour. Plain
// data that only the renderer reads; while enabled it is listed in the runtime's RenderRegistry.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/RenderRegistry.h"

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

    ~MeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    std::size_t registrySlot_ = RenderRegistry::kNotListed;
};

}  // namespace engine
