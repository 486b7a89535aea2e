// The authored record of a first run (content/resources/DefaultData.json): starting cash, the
// tools with their skins and prices, the hands and the initial indices.
#pragma once

#include <filesystem>
#include <memory>

#include "persistence/GameData.h"

class DefaultData {
public:
    std::shared_ptr<GameData> Default;

    // The authored record itself; callers that keep it must copy it (DataManager does).
    std::shared_ptr<GameData> Get_Default_Data() const { return Default; }

    // Resource loader: the record as in `tallowby save dump`. Throws on a broken file.
    static std::shared_ptr<DefaultData> LoadFile(const std::filesystem::path& file);
};
