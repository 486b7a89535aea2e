// Encodes the saved game to the bytes of the save file and decodes them again.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "persistence/GameData.h"
#include "persistence/codec/NrbfError.h"

// The record as one binary-formatter stream, laid out as the managed runtime's formatter lays out
// the same graph.
std::vector<std::uint8_t> EncodeGameData(const GameData& data);

// The record held by the stream, with its nulls and shared objects; nullptr when the stream is
// well-formed but its root is not the game's GameData. Throws NrbfError for a malformed stream.
std::shared_ptr<GameData> DecodeGameData(std::span<const std::uint8_t> bytes);

// The same through the general reader alone, which builds the stream's object graph first: the
// reference the direct path is checked against.
std::shared_ptr<GameData> DecodeGameDataGeneral(std::span<const std::uint8_t> bytes);
