#include "engine/render/MeshRenderer.h"

#include "engine/core/Runtime.h"

namespace engine {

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
