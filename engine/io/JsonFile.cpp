/*
 * Loads the whole text through AtomicFile, then parses it, turning the exception type of either
 * stage into a plain std::runtime_error.
 */
#include "engine/io/JsonFile.h"

#include <stdexcept>

#include "engine/io/AtomicFile.h"

namespace engine {

nlohmann::json JsonFile::Read(const std::filesystem::path& file) {
    std::string text;
    try {
        text = AtomicFile::ReadText(file);
    } catch (const AtomicFileError& e) {
        throw std::runtime_error(file.string() + ": cannot open: " + e.what());
    }
    try {
        // Empty text throws here too, so it is reported as invalid JSON rather than returned as
        // null.
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers out of range (1e999) alike.
        throw std::runtime_error(file.string() + ": not valid JSON: " + e.what());
    }
}

}  // namespace engine
