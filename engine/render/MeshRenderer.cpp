/*
 * Resolves the colour, texture and tiling of a model's parts, measures what is drawn, and enters
 * or leaves the render registry as the component is enabled or disabled. A set `material`
 * overrides the parts' own in all three lookups. OnDisable and the destructor touch the registry
 * only while `registrySlot_` differs from kNotListed.
 */
#include "engine/render/MeshRenderer.h"

#include <array>

#include "engine/core/Runtime.h"

namespace engine {

Color MeshRenderer::PartColor(const Model::Part& part) const {
    if (material) return material->color;
    const Color& c = part.material->color;
    // The tint multiplies per channel, alpha included: red 0.8 under a tint of 0.5 gives 0.4.
    return {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
}

std::shared_ptr<Texture2D> MeshRenderer::PartTexture(const Model::Part& part) const {
    return material ? material->mainTexture() : part.material->mainTexture();
}

Vector2 MeshRenderer::PartTiling(const Model::Part& part) const {
    return material ? material->mainTextureScale : part.material->mainTextureScale;
}

void MeshRenderer::LocalBounds(Vector3& min, Vector3& max) const {
    if (model) {
        min = model->boundsMin;
        max = model->boundsMax;
        return;
    }
    struct Box {
        Vector3 min, max;
    };
    // Built once, on the first call without a model. Entries are indexed by the enum's value, so
    // those values must run from 0 to kPrimitiveTypeCount - 1.
    static const std::array<Box, kPrimitiveTypeCount> boxes = [] {
        std::array<Box, kPrimitiveTypeCount> all{};
        for (int i = 0; i < kPrimitiveTypeCount; ++i) {
            const Mesh& m = Mesh::Primitive(static_cast<PrimitiveType>(i));
            Box b{Vector3(0), Vector3(0)};
            // Starting from a real vertex keeps the origin out of the box; a mesh without vertices
            // keeps a zero box.
            if (!m.vertices.empty()) b = {m.vertices.front().position, m.vertices.front().position};
            for (const auto& v : m.vertices) {
                b.min = glm::min(b.min, v.position);
                b.max = glm::max(b.max, v.position);
            }
            all[static_cast<std::size_t>(i)] = b;
        }
        return all;
    }();
    const Box& b = boxes[static_cast<std::size_t>(mesh)];
    min = b.min;
    max = b.max;
}

void MeshRenderer::OnEnable() {
    if (auto* registry = RenderRegistry::CurrentOrNull()) registry->Add(*this);
}

void MeshRenderer::OnDisable() {
    if (registrySlot_ == RenderRegistry::kNotListed) return;
    if (auto* rt = Runtime::CurrentOrNull())
        if (auto* registry = rt->Find<RenderRegistry>()) registry->Remove(*this);
}

MeshRenderer::~MeshRenderer() {
    // Freed without its OnDisable (a teardown): it must not stay listed.
    if (registrySlot_ == RenderRegistry::kNotListed) return;
    if (auto* rt = Runtime::CurrentOrNull())
        if (auto* registry = rt->Find<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
