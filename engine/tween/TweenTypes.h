// Registers the authored tween animation component.
#pragma once

namespace engine {
void RegisterTweenTypes();
}  // namespace engine
