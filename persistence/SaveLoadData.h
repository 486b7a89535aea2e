// Reads and writes the save file "Pellworth.Data" in the persistent data folder.
#pragma once

#include <filesystem>
#include <memory>

#include "persistence/GameData.h"

class SaveLoadData {
public:
    static constexpr const char* fileName = "Pellworth.Data";
    // An unreadable save file is moved here so nothing is lost.
    static constexpr const char* badFileSuffix = ".bad";

    static std::filesystem::path Path();
    // Writes the whole record through a temporary file, flushed and renamed over the old one, so
    // the file holds either the old or the new record at any moment. False (error logged) when it
    // could not be written; the old file is then untouched.
    static bool SaveData(const GameData& data);
    // The record in the file; nothing when there is no file ("No File Found" logged), when it
    // cannot be read or decoded, or when its root is not a GameData (the file is then moved
    // aside to Pellworth.Data.bad and an error logged).
    static std::shared_ptr<GameData> LoadData();
    static bool FileCheck();
};
