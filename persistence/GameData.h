// The saved game: cash, the shop's catalogue with unlock flags and prices, the hand unlocks and the
// hand-unlock progress. It is the root of the save file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "persistence/Hands_Data.h"
#include "persistence/Item_Container.h"
#include "persistence/codec/DotNetList.h"

// The member below is named like its element type, so the type needs a name of its own here.
using Item_ContainerList = DotNetList<Item_Container>;

struct GameData {
    std::int32_t Cash = 0;
    std::int32_t selectedMainItemIndex = 0;
    std::int32_t equipped_Skin_Index = 0;
    std::shared_ptr<Item_ContainerList> Item_Container;
    std::shared_ptr<DotNetArray<Hands_Data>> hands_Data;
    std::int32_t currentHandIndex = 0;
    std::int32_t selectedHandIndex = 0;
    std::int32_t lastBuyHand = 0;
    float currentHandValue = 0.0f;
    bool All_GiftUnlocked = false;

    // Adds a reward (or a charge) to Cash, stopping at the ends of its range instead of wrapping.
    void AddCash(std::int64_t amount) {
        const std::int64_t sum = static_cast<std::int64_t>(Cash) + amount;
        Cash = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
    }
};

// A new graph with the same content in which every object, string, list and array is a fresh copy,
// shared exactly where the original shares; nulls stay null.
std::shared_ptr<GameData> DeepCopy(const GameData& data);
