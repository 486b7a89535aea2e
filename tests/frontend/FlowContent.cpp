/*
 * Gives each instance its own directory under the system's temporary folder, writes JSON documents
 * into it on request and deletes it with the instance.
 */
#include "tests/frontend/FlowContent.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

namespace engine::testing {

namespace {
void Write(const std::filesystem::path& file, const nlohmann::json& doc) {
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete when Write
    // returns.
    std::ofstream(file) << doc.dump(1);
}
}  // namespace

FlowContent::FlowContent() {
    // The process id separates test processes, the counter instances within one: process 4321 gets
    // 4321-0, then 4321-1.
    static std::atomic<int> counter{0};
    dir_ = std::filesystem::temp_directory_path() / ("tallowby-flow-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "resources");
    std::filesystem::create_directories(dir_ / "prefabs");
}

FlowContent::~FlowContent() {
    std::error_code ec;
    // With an error code, a failed deletion does not throw from the destructor.
    std::filesystem::remove_all(dir_, ec);
}

void FlowContent::Scene(const std::string& name, const nlohmann::json& objects) {
    Write(dir_ / "scenes" / (name + ".scene.json"), {{"objects", objects}});
}

void FlowContent::Resource(const std::string& name, const nlohmann::json& prefab) {
    Write(dir_ / "resources" / (name + ".prefab.json"), prefab);
}

void FlowContent::Build(const nlohmann::json& names) { Write(dir_ / "scenes" / "build.json", {{"scenes", names}}); }

}  // namespace engine::testing
