// Registers Camera, MeshRenderer and Light with their fields, and the resource loaders for
// materials (content/resources/NAME.mat.json) and textures (NAME.png).
#pragma once

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
