// The save record as JSON: one object with the ten fields by name in declaration order, lists and
// the hands array as arrays of objects, nulls as null. Used by the authored default record and by
// `tallowby save dump|write`.
#pragma once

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
    static nlohmann::ordered_json ToJson(const GameData& data);
    // Lists are built by appends, as the game builds them. Throws GameDataJsonError naming the
    // path of the first bad value ("Item_Container[1].item_Detail[0].Item_Price").
    static std::shared_ptr<GameData> FromJson(const nlohmann::json& doc);
};
