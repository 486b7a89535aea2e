/*
 * Keeps the renderer list with joining and leaving in constant time, as each renderer remembers
 * its own slot.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

RenderRegistry* RenderRegistry::CurrentOrNull() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? &rt->Get<RenderRegistry>() : nullptr;
}

void RenderRegistry::Add(MeshRenderer& r) {
    if (r.registrySlot_ < renderers_.size() && renderers_[r.registrySlot_] == &r) return;
    r.registrySlot_ = renderers_.size();
    renderers_.push_back(&r);
}

void RenderRegistry::Remove(MeshRenderer& r) {
    const std::size_t slot = r.registrySlot_;
    if (slot >= renderers_.size() || renderers_[slot] != &r) return;
    // The last entry fills the gap. When r itself is last it gets its slot back here, so
    // kNotListed must be set afterwards.
    renderers_[slot] = renderers_.back();
    renderers_[slot]->registrySlot_ = slot;
    renderers_.pop_back();
    r.registrySlot_ = kNotListed;
}

}  // namespace engine
