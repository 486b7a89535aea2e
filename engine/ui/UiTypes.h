// Registers the screen-control components and the sprite resource loader.
#pragma once

namespace engine {
void RegisterUiTypes();
}  // namespace engine
