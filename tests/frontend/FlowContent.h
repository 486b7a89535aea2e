// A small content folder written for one test: scene files, the build list and resources, so
// that scene loads by name (asynchronous ones included) read real files.
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::testing {

class FlowContent {
public:
    FlowContent();
    ~FlowContent();
    FlowContent(const FlowContent&) = delete;
    FlowContent& operator=(const FlowContent&) = delete;

    const std::filesystem::path& Path() const { return dir_; }
    void Scene(const std::string& name, const nlohmann::json& objects);
    void Resource(const std::string& name, const nlohmann::json& prefab);
    void Build(const nlohmann::json& names);

private:
    std::filesystem::path dir_;
};

}  // namespace engine::testing
