/*
 * Translates between layer names and numbers through one table fixed at compile time. The lookups
 * scan it linearly, and masks are built by looking up each name in turn.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {

namespace {
// The project's layer table; docs/engine/physics.md lists it for designers.
constexpr std::array<std::string_view, LayerMask::kLayerCount> kLayerNames = [] {
    // Slots not set below stay empty, which marks the layer as unnamed.
    std::array<std::string_view, LayerMask::kLayerCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "PlayerCollisionOnly";
    n[9] = "Player";
    n[13] = "CarriedItem";
    n[30] = "Interactable";
    return n;
}();
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this check an empty name would match the first unnamed slot, layer 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (kLayerNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return std::string(kLayerNames[static_cast<std::size_t>(layer)]);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (auto name : names) {
        int layer = NameToLayer(name);
        // "Water" and "Player" give bits 4 and 9, a mask of 528.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

}  // namespace engine
