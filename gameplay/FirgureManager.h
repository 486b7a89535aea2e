// Remembers the puzzle piece in the hand and counts the pieces placed on their drop points; from
// the third placement on, every placement fires OnAllPieceSet.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "engine/scene/Event.h"

class Figures;

class FirgureManager : public engine::Behaviour {
public:
    static constexpr std::int32_t kPiecesToFinish = 3;

    // The first live one; later ones leave it in place.
    static FirgureManager* Instance() { return s_instance.Get().Get(); }

    engine::Ref<Figures> CurrentPickFigure;
    std::int32_t temp = 0;
    engine::Event OnAllPieceSet;

    void Awake() override;
    void CountThePiece();

private:
    static engine::RunStatic<engine::Ref<FirgureManager>> s_instance;
};
