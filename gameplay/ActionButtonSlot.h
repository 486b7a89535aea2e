// The shared action button of the HUD (UIManager::ActionButton) and who put the handler on it.
// Every installer removes the button's click handlers, adds its own and shows the button; the
// slot remembers the last installer, so a handler taken away by another installer can be noticed.
#pragma once

#include <functional>

#include "engine/core/Object.h"

namespace engine {
class Button;
}

namespace ActionButtonSlot {

// The HUD's action button, or null without a live HUD or button.
engine::Button* Get();
// Removes every click handler of `button` added at run time, adds `handler` on behalf of `owner`
// and shows the button.
void Install(engine::Button& button, const engine::Object& owner, std::function<void()> handler);
// Install on the HUD's action button; nothing without one.
void Install(const engine::Object& owner, std::function<void()> handler);
// Shows or hides the HUD's action button (its object); nothing without one.
void Show(bool shown);
bool Shown();
// Whether the handler `owner` installed last is still on the HUD's action button.
bool Holds(const engine::Object& owner);
// Whether the last handler installed through the slot belonged to `owner`, even if the owner has
// been destroyed since (identity, not liveness).
bool LastInstalledBy(const void* ownerIdentity);
// Removes every run-time click handler from the HUD's action button.
void Clear();

}  // namespace ActionButtonSlot
