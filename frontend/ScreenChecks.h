// What the menus, the loading screens, the task list and the HUD rely on in authored content,
// for `tallowby validate`: panels that are set, button calls that have a target, task lists whose
// tasks can finish, progress ids that some task lists, and a level table that names scenes of the
// build.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
}

class ScreenChecks {
public:
    // One scene or prefab file: its document and the objects built from it.
    static void CheckFile(const std::string& file, const nlohmann::json& doc, const std::vector<engine::GameObject*>& objects,
                          std::vector<std::string>& problems);
    // The level table of the start-up resource against the scene files and the build list.
    static void CheckLevelTable(const std::filesystem::path& contentDir, const std::vector<std::string>& buildScenes,
                                std::vector<std::string>& problems);
};
