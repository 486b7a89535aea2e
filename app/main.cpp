// Entry point: parses the command line and hands over to a host or a sub-command.
#include <iostream>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/ContentValidator.h"
#include "app/DesktopHost.h"
#include "app/HeadlessHost.h"
#include "app/RunSetup.h"
#include "app/Types.h"
#include "engine/io/AtomicFile.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "persistence/GameDataJson.h"
#include "persistence/SaveLoadData.h"
#include "persistence/codec/GameDataCodec.h"

namespace {

int Validate(const CommandLine& cl) {
    RegisterAllTypes();
    auto dir = RunSetup::ContentDir(cl);
    auto problems = ContentValidator::Validate(dir);
    for (auto& p : problems) std::cerr << p << "\n";
    if (problems.empty()) {
        std::cout << "content OK: " << dir.string() << "\n";
        return 0;
    }
    std::cerr << problems.size() << " problem(s)\n";
    return 1;
}

int PrefsDump(const CommandLine& cl) {
    std::filesystem::path dir;
    try {
        dir = RunSetup::DataDir(cl);
    } catch (const std::exception& e) {
        std::cerr << "tallowby: " << e.what() << "\n";
        return 2;
    }
    bool failed = false;
    engine::SqlitePreferenceStore store(dir / "prefs.db", [&](const std::string& m) {
        std::cerr << "tallowby: preferences: " << m << "\n";
        failed = true;
    });
    nlohmann::json out = nlohmann::json::object();
    for (auto& [k, v] : store.All()) out[k] = v;
    std::cout << out.dump(2) << "\n";
    return failed ? 1 : 0;
}

std::optional<std::filesystem::path> SaveFile(const CommandLine& cl) {
    try {
        return RunSetup::DataDir(cl) / SaveLoadData::fileName;
    } catch (const std::exception& e) {
        std::cerr << "tallowby: " << e.what() << "\n";
        return std::nullopt;
    }
}

int SaveDump(const CommandLine& cl) {
    auto file = SaveFile(cl);
    if (!file) return 2;
    try {
        auto data = DecodeGameData(engine::AtomicFile::Read(*file));
        if (!data) {
            std::cerr << "tallowby: " << file->string() << " does not hold a game record\n";
            return 1;
        }
        std::cout << GameDataJson::ToJson(*data).dump(2) << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tallowby: " << file->string() << ": " << e.what() << "\n";
        return 1;
    }
}

int SaveWrite(const CommandLine& cl) {
    auto file = SaveFile(cl);
    if (!file) return 2;
    std::shared_ptr<GameData> data;
    try {
        data = GameDataJson::FromJson(nlohmann::json::parse(engine::AtomicFile::ReadText(cl.saveJson)));
    } catch (const std::exception& e) {
        std::cerr << "tallowby: " << cl.saveJson.string() << ": " << e.what() << "\n";
        return 1;
    }
    try {
        engine::AtomicFile::Write(*file, EncodeGameData(*data));
    } catch (const std::exception& e) {
        std::cerr << "tallowby: " << e.what() << "\n";
        return 1;
    }
    std::cout << "wrote " << file->string() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    try {
        cl = CommandLine::Parse(args);
    } catch (const std::invalid_argument& e) {
        std::cerr << "tallowby: " << e.what() << "\n" << CommandLine::Usage();
        return 2;
    }
    switch (cl.command) {
        case CommandLine::Command::Help: std::cout << CommandLine::Usage(); return 0;
        case CommandLine::Command::Validate: return Validate(cl);
        case CommandLine::Command::PrefsDump: return PrefsDump(cl);
        case CommandLine::Command::SaveDump: return SaveDump(cl);
        case CommandLine::Command::SaveWrite: return SaveWrite(cl);
        case CommandLine::Command::Play: break;
    }
    if (!cl.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::cerr << "tallowby: no display; running headless\n";
        cl.headless = true;
    }
    if (cl.headless) return HeadlessHost::Run(cl);
    return DesktopHost::Run(cl);
}
