// Reads one of the ad layer's settings files (identifiers, keys, accounts) as JSON.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

// Throws std::runtime_error with a short reason. The JSON parser's own message quotes the text
// near a fault, which may hold a secret, so only "cannot read the file" or "not valid JSON" is said.
nlohmann::json ReadAdSettingsFile(const std::filesystem::path& file);
