// A drop point for puzzle pieces: while the player carries a piece it offers the action button,
// and a press with the piece of the same key places it at `Pos`, counts it and reports progress.
// Once a piece has been placed the point is done and ignores further presses.
#pragma once

#include <cstdint>

#include "gameplay/Dropables.h"

class DropFigures : public Dropables {
public:
    std::int32_t KeyID = 0;
    engine::Ref<engine::Transform> Pos;

    void OnDetect() override;
    void GotUnDetect() override;
    void ActionEvent() override;
    void SpecificOnInteract() override {}
};
