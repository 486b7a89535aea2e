// Registers the physics component types and their serialized fields with the component registry.
#pragma once

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
