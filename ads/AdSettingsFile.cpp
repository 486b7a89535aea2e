/*
 * Reads the whole text first, then parses it with exceptions off, so a bad document comes back as
 * discarded and gets a fixed message.
 */
#include "ads/AdSettingsFile.h"

#include <stdexcept>
#include <string>

#include "engine/io/AtomicFile.h"

nlohmann::json ReadAdSettingsFile(const std::filesystem::path& file) {
    std::string text;
    try {
        text = engine::AtomicFile::ReadText(file);
    } catch (const std::exception&) {
        throw std::runtime_error("cannot read the file");
    }
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw std::runtime_error("not valid JSON");
    return doc;
}
