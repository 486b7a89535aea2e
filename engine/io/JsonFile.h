// Reads a JSON document from a file, with errors that name the file.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace engine {

class JsonFile {
public:
    // Throws std::runtime_error "<file>: cannot open ..." or "<file>: not valid JSON: ...".
    static nlohmann::json Read(const std::filesystem::path& file);
};

}  // namespace engine
