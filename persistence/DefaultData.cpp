#include "persistence/DefaultData.h"

#include <fstream>
#include <sstream>

#include "persistence/GameDataJson.h"

std::shared_ptr<DefaultData> DefaultData::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot open");
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file.string() + ": not valid JSON: " + e.what());
    }
    auto d = std::make_shared<DefaultData>();
    try {
        d->Default = GameDataJson::FromJson(doc);
    } catch (const GameDataJsonError& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return d;
}
