// Decodes a save stream laid out as the game and the managed runtime's formatter write it straight
// into the records, without the general reader's object graph. Any other layout, and anything the
// general reader would refuse, is left to the general reader.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "persistence/GameData.h"

class GameDataFastDecoder {
public:
    // The record, or nullptr when the stream is not in the written layout or is not a valid
    // record; the general reader then decides what it is. A record returned here is the one the
    // general reader would return, with the same nulls and sharing.
    static std::shared_ptr<GameData> TryDecode(std::span<const std::uint8_t> bytes);
};
