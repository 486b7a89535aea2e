/*
 * Converts an outline's width to whole pixels and registers its settings by name.
 */
#include "engine/render/Outline.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"

namespace engine {

int Outline::DrawnWidth() const {
    if (!std::isfinite(OutlineWidth) || OutlineWidth <= 0.0f) return 0;
    // Clamped before rounding, so the result fits: 0.4 gives 0, 2.5 gives 3 and 50 gives 10.
    return static_cast<int>(std::lround(std::min(OutlineWidth, kMaxWidth)));
}

void RegisterOutlineTypes() {
    ComponentRegistry::Global()
        .Register<Outline>("Outline")
        .Field("OutlineMode", &Outline::OutlineMode)
        .Field("OutlineColor", &Outline::OutlineColor)
        .Field("OutlineWidth", &Outline::OutlineWidth);
}

}  // namespace engine
