// Reads and writes the save file "Pellworth.Data" in the persistent data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>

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
    // cannot be read (not a regular file, no permission, an I/O error) or decoded, or when its root
    // is not a GameData. Such a file is moved aside, to Pellworth.Data.bad or, when that is taken,
    // the first free one of Pellworth.Data.bad.1, .bad.2, ..., and an error logged.
    static std::shared_ptr<GameData> LoadData();
    static bool FileCheck();
    // Removes the temporary files of saves killed before their rename. Returns how many.
    static int RemoveStaleTemporaries();

    // Fault injection for tests: decodes in place of the codec when set. Empty in normal runs.
    static std::function<std::shared_ptr<GameData>(std::span<const std::uint8_t>)>& DecodeHook();
};
