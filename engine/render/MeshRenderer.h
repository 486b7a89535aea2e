// Draws a built-in mesh or a model read from a file with its object's transform, in a material
// or a plain colour. Plain data that only the renderer reads (the bounds serve headless code too);
// while enabled it is listed in the runtime's RenderRegistry.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/render/PrimitiveType.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

class MeshRenderer : public Behaviour {
public:
    PrimitiveType mesh = PrimitiveType::Cube;
    // When set, drawn in place of `mesh`: every part of the model in its own material, unless
    // `material` is set, which then dresses every part (a shared material, such as the hands').
    std::shared_ptr<Model> model;
    // Shared with every renderer naming the same resource: a change shows on all of them.
    std::shared_ptr<Material> material;
    // Used when there is no material; it tints the parts of a model.
    Color color{1, 1, 1, 1};

    // The material's colour, else `color`.
    Color EffectiveColor() const { return material ? material->color : color; }
    std::shared_ptr<Texture2D> EffectiveTexture() const { return material ? material->mainTexture() : nullptr; }
    // What a part of `model` is drawn with.
    Color PartColor(const Model::Part& part) const;
    std::shared_ptr<Texture2D> PartTexture(const Model::Part& part) const;
    Vector2 PartTiling(const Model::Part& part) const;

    // Axis-aligned bounds of what is drawn, in the object's own space.
    void LocalBounds(Vector3& min, Vector3& max) const;

    ~MeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    std::size_t registrySlot_ = RenderRegistry::kNotListed;
};

}  // namespace engine
