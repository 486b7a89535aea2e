/*
 * Saves the game record to one file and loads it back, turning codec and file errors into a logged
 * line and a false or null result. A save encodes the record and hands the bytes to AtomicFile. A
 * load reads the bytes, decodes them through the hook or the codec, and on failure renames the
 * file so that the next save cannot overwrite it. The decode hook is the one piece of state kept
 * between calls.
 */
#include "persistence/SaveLoadData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/io/AtomicFile.h"
#include "engine/services/Application.h"
#include "persistence/codec/GameDataCodec.h"

std::filesystem::path SaveLoadData::Path() {
    return std::filesystem::path(engine::Application::persistentDataPath() + "/" + fileName);
}

bool SaveLoadData::SaveData(const GameData& data) {
    const auto path = Path();
    try {
        // Encoding finishes before the file is touched, so a record that cannot be encoded leaves
        // the old save as it was.
        auto bytes = EncodeGameData(data);
        engine::AtomicFile::Write(path, bytes);
        engine::Runtime::Current().GetTrace().Write("save_write", {{"file", fileName}, {"bytes", bytes.size()}, {"cash", data.Cash}});
        return true;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Save failed: ") + e.what());
        return false;
    }
}

bool SaveLoadData::FileCheck() {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing, so LoadData
    // then treats the file as absent.
    return std::filesystem::exists(Path(), ec);
}

int SaveLoadData::RemoveStaleTemporaries() {
    return engine::AtomicFile::RemoveStaleTemporaries(Path());
}

// Assigning to the returned reference changes what later LoadData calls use; an empty function
// tests false and leaves the codec in charge.
std::function<std::shared_ptr<GameData>(std::span<const std::uint8_t>)>& SaveLoadData::DecodeHook() {
    static std::function<std::shared_ptr<GameData>(std::span<const std::uint8_t>)> hook;
    return hook;
}

namespace {

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return engine::AtomicFile::RenameNoReplace(from, to);
}

// Moves the unreadable file to the first free name of Pellworth.Data.bad, .bad.1, .bad.2, ... so an
// earlier one kept aside is never replaced. The name used, or "" (error logged) when it cannot move.
std::string MoveAside(const std::filesystem::path& path) {
    for (unsigned n = 0;; ++n) {
        std::filesystem::path bad = path;
        bad += SaveLoadData::badFileSuffix;
        if (n > 0) {
            bad += ".";
            bad += std::to_string(n);
        }
        if (RenameNoReplace(path, bad)) return bad.filename().string();
        // These two codes mean the name is taken, so the next number is tried. Any other error
        // ends the search.
        if (errno != EEXIST && errno != ENOTEMPTY) {
            engine::Debug::LogError(std::string("could not keep the unreadable save file aside: ") + std::strerror(errno));
            return "";
        }
    }
}

}  // namespace

std::shared_ptr<GameData> SaveLoadData::LoadData() {
    const auto path = Path();
    if (!FileCheck()) {
        engine::Debug::LogError("No File Found");
        return nullptr;
    }
    std::string fault;
    try {
        const auto bytes = engine::AtomicFile::Read(path);
        // Decoding has its own try, so the ENOENT test below sees failures of the read alone.
        try {
            auto data = DecodeHook() ? DecodeHook()(bytes) : DecodeGameData(bytes);
            if (data) return data;
            fault = "Save file holds no game record";
        } catch (const NrbfError& e) {
            fault = std::string("Save file is broken (") + e.what() + ")";
        } catch (const std::exception& e) {
            // Running out of memory or any other failure of the decoder leaves the file as unreadable.
            fault = std::string("Save file could not be decoded (") + e.what() + ")";
        }
    } catch (const engine::AtomicFileError& e) {
        if (e.errorNumber() == ENOENT) {  // gone since the check
            engine::Debug::LogError("No File Found");
            // Returning here skips MoveAside, which would have no file to rename.
            return nullptr;
        }
        fault = std::string("Save file unreadable (") + e.what() + ")";
    } catch (const std::exception& e) {
        fault = std::string("Save file unreadable (") + e.what() + ")";
    }
    // Kept aside before anything is written in its place, so nothing is lost.
    const std::string kept = MoveAside(path);
    engine::Debug::LogError(fault + (kept.empty() ? "; left in place" : "; kept as " + kept));
    return nullptr;
}
