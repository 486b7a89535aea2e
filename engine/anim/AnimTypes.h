// Registers the Animator component and its fields, and the resource loaders for animation clips
// (NAME.anim.json) and animator controllers (NAME.controller.json).
#pragma once

namespace engine {

void RegisterAnimTypes();

}  // namespace engine
