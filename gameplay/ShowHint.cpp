/*
 * Applies one flag to a mission's hint markers, skipping empty references.
 */
#include "gameplay/ShowHint.h"

#include "engine/core/GameObject.h"

void ShowHint::Show_It() {
    for (auto& h : hint)
        if (auto* o = h.Get()) o->SetActive(toggleHintStatus);
}
