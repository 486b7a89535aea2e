/*
 * Reads the JSON document and converts it to a record; a conversion error is thrown again as a
 * runtime_error naming the file.
 */
#include "persistence/DefaultData.h"

#include "engine/io/JsonFile.h"
#include "persistence/GameDataJson.h"

std::shared_ptr<DefaultData> DefaultData::LoadFile(const std::filesystem::path& file) {
    const nlohmann::json doc = engine::JsonFile::Read(file);
    auto d = std::make_shared<DefaultData>();
    try {
        d->Default = GameDataJson::FromJson(doc);
    } catch (const GameDataJsonError& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return d;
}
