// The save record as JSON: one object with the ten fields by name in declaration order, lists and
// the hands array as arrays of objects, nulls as null, and a NaN or infinite float as the string
// "NaN", "Infinity" or "-Infinity" (JSON has no such numbers). Used by the authored default record
// and by `tallowby save dump|write`.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "persistence/GameData.h"

class GameDataJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class GameDataJson {
public:
    // Most list and array elements a dump prints, shared lists counted at each use; no save comes
    // near it, but a file of a few hundred bytes can declare billions (runs of nulls).
    static constexpr std::size_t kMaxDumpElements = std::size_t{1} << 22;

    // Throws GameDataJsonError, naming the path, when the record has more than kMaxDumpElements.
    static nlohmann::ordered_json ToJson(const GameData& data);
    // Lists are built by appends, as the game builds them. Throws GameDataJsonError naming the
    // path of the first bad value ("Item_Container[1].item_Detail[0].Item_Price"), such as an
    // integer outside the 32-bit range or a float outside the single-precision range.
    static std::shared_ptr<GameData> FromJson(const nlohmann::json& doc);
};
