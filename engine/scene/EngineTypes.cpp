#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEngineTypes() {
    // Transforms are authored through each object's "transform" entry, never as components.
    ComponentRegistry::Global().Register<Transform>("Transform");
}

}  // namespace engine
