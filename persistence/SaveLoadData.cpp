#include "persistence/SaveLoadData.h"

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
    return std::filesystem::exists(Path(), ec);
}

namespace {
void MoveAside(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path bad = path;
    bad += SaveLoadData::badFileSuffix;
    std::filesystem::rename(path, bad, ec);
    if (ec) engine::Debug::LogError("could not keep the unreadable save file aside: " + ec.message());
}
}  // namespace

std::shared_ptr<GameData> SaveLoadData::LoadData() {
    const auto path = Path();
    if (!FileCheck()) {
        engine::Debug::LogError("No File Found");
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = engine::AtomicFile::Read(path);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Save file unreadable: ") + e.what());
        return nullptr;
    }
    try {
        auto data = DecodeGameData(bytes);
        if (data) return data;
        engine::Debug::LogError("Save file holds no game record; kept as " + std::string(fileName) + badFileSuffix);
    } catch (const NrbfError& e) {
        engine::Debug::LogError(std::string("Save file is broken (") + e.what() + "); kept as " + fileName + badFileSuffix);
    }
    MoveAside(path);
    return nullptr;
}
