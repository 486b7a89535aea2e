// The enabled mesh renderers of a runtime. Renderers join when they are enabled and leave when
// they are disabled or destroyed, so a frame reads this list instead of searching the scenes.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Service.h"

namespace engine {

class MeshRenderer;

class RenderRegistry : public Service {
public:
    static constexpr std::size_t kNotListed = ~std::size_t{0};

    // The current runtime's registry (made on first use), or null outside a runtime.
    static RenderRegistry* CurrentOrNull();

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    // In no particular order: the renderer sorts what it draws.
    const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }

private:
    std::vector<MeshRenderer*> renderers_;
};

}  // namespace engine
