// Loads every scene and prefab of a content folder without running it and reports what is broken.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class ContentValidator {
public:
    // One message per problem (file, object id and field named); empty when all is well.
    static std::vector<std::string> Validate(const std::filesystem::path& contentDir);
};
