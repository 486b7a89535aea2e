// The yellow highlight every interactable shows while it is detected.
#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Outline.h"

namespace Highlight {

inline constexpr engine::Color kColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr float kWidth = 4.0f;

// Adds a disabled outline to `go` in the highlight's colour, width and outline-all mode.
engine::Outline& AddTo(engine::GameObject& go);
// Gives `go` its highlight when `highlightable` and none is set yet, and puts any outline already
// set in the highlight's look, switched off.
void Prepare(engine::Ref<engine::Outline>& outline, bool highlightable, engine::GameObject& go);
// Enables or disables `outline` when it exists.
void Show(const engine::Ref<engine::Outline>& outline, bool status);

}  // namespace Highlight
