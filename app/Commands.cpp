#include "app/Commands.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "app/ContentValidator.h"
#include "app/RunSetup.h"
#include "app/Types.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DataFolderLock.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "persistence/GameDataJson.h"
#include "persistence/SaveLoadData.h"
#include "persistence/codec/GameDataCodec.h"

namespace {
// Turns a failure into a message and an empty result, which the caller answers with exit code 2.
// SaveWrite goes through here; the two dumps use ExistingDataDir.
std::optional<std::filesystem::path> DataDir(const CommandLine& cl, std::ostream& err) {
    try {
        return RunSetup::DataDir(cl);
    } catch (const std::exception& e) {
        err << "tallowby: " << e.what() << "\n";
        return std::nullopt;
    }
}

// For commands that only read: the folder is found, never created.
std::optional<std::filesystem::path> ExistingDataDir(const CommandLine& cl, std::ostream& err) {
    try {
        return engine::DataFolder::Resolve(cl.dataDir, engine::DataFolder::ProcessEnvironment);
    } catch (const std::exception& e) {
        err << "tallowby: " << e.what() << "\n";
        return std::nullopt;
    }
}
// List and array elements of a record, counted as save dump counts them (every array element).
std::size_t CountElements(const nlohmann::json& j) {
    std::size_t n = 0;
    if (j.is_array()) {
        n += j.size();
        for (const auto& e : j) n += CountElements(e);
    } else if (j.is_object()) {
        for (const auto& [k, v] : j.items()) n += CountElements(v);
    }
    return n;
}
}  // namespace

int Commands::Validate(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    // Must run before the validator builds scenes, whose files name their components by type.
    RegisterAllTypes();
    auto dir = RunSetup::ContentDir(cl);
    // The error_code overloads do not throw on a file system error; such a folder counts as
    // unusable and gives 2, apart from the 1 for bad content.
    if (std::error_code ec; !std::filesystem::is_directory(dir, ec)) {
        err << "tallowby: the content folder " << dir.string()
            << (std::filesystem::exists(dir, ec) ? " is not a folder\n" : " does not exist\n");
        return 2;
    }
    auto problems = ContentValidator::Validate(dir);
    for (auto& p : problems) err << p << "\n";
    if (problems.empty()) {
        out << "content OK: " << dir.string() << "\n";
        return 0;
    }
    err << problems.size() << " problem(s)\n";
    return 1;
}

int Commands::PrefsDump(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    auto dir = ExistingDataDir(cl, err);
    if (!dir) return 2;
    bool failed = false;
    const auto report = [&](const std::string& m) {
        err << "tallowby: preferences: " << m << "\n";
        failed = true;
    };
    const auto file = *dir / "prefs.db";
    if (engine::SqlitePreferenceStore::HasHotJournal(file)) {
        // A crash left a transaction half done: a read-only reader cannot roll it back. That is
        // done here while the folder is held, so no game writes meanwhile; a game that holds it
        // has the journal in use and the store is read as it stands.
        try {
            const auto lock = engine::DataFolderLock::Acquire(*dir, "prefs dump");
            if (!engine::SqlitePreferenceStore::RecoverJournal(file, report)) return 1;
        } catch (const engine::DataFolderBusy&) {
        }
    }
    const auto values = engine::SqlitePreferenceStore::ReadAll(file, report);
    nlohmann::json dump = nlohmann::json::object();
    for (auto& [k, v] : values) dump[k] = v;
    out << dump.dump(2) << "\n";
    return failed ? 1 : 0;
}

int Commands::SaveDump(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    auto dir = ExistingDataDir(cl, err);
    if (!dir) return 2;
    auto file = *dir / SaveLoadData::fileName;
    try {
        auto data = DecodeGameData(engine::AtomicFile::Read(file));
        if (!data) {
            err << "tallowby: " << file.string() << " does not hold a game record\n";
            return 1;
        }
        out << GameDataJson::ToJson(*data).dump(2) << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "tallowby: " << file.string() << ": " << e.what() << "\n";
        return 1;
    }
}

int Commands::SaveWrite(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    auto dir = DataDir(cl, err);
    if (!dir) return 2;
    auto file = *dir / SaveLoadData::fileName;
    std::shared_ptr<GameData> data;
    try {
        const auto doc = nlohmann::json::parse(engine::AtomicFile::ReadText(cl.saveJson));
        // A record that save dump could not print back is not written either.
        if (CountElements(doc) > GameDataJson::kMaxDumpElements)
            throw GameDataJsonError("the record has more than " + std::to_string(GameDataJson::kMaxDumpElements) +
                                    " list and array elements in all; save dump could not print it");
        data = GameDataJson::FromJson(doc);
    } catch (const std::exception& e) {
        err << "tallowby: " << cl.saveJson.string() << ": " << e.what() << "\n";
        return 1;
    }
    try {
        // Not while a game plays on the folder (it would write its own record over this one), and
        // one write at a time.
        const auto lock = engine::DataFolderLock::Acquire(*dir, engine::DataFolderLock::kSaveWrite);
        engine::AtomicFile::Write(file, EncodeGameData(*data));
    } catch (const engine::DataFolderBusy& e) {
        err << "tallowby: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        err << "tallowby: " << e.what() << "\n";
        return 1;
    }
    out << "wrote " << file.string() << "\n";
    return 0;
}
