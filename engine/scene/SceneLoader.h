// Builds the objects of a scene or prefab document into a scene that is not running yet.
// All or nothing: on any error a SceneError names the file, the object id and the field.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Scene;

class SceneLoader {
public:
    using PrefabResolver = std::function<GameObject*(const std::string&)>;

    // Returns the created objects in document order. `scene` must not be running.
    static std::vector<GameObject*> Build(const nlohmann::json& doc, const std::string& file, Scene& scene,
                                          const PrefabResolver& prefabs);
    // Reads and parses a JSON file; throws SceneError naming the file.
    static nlohmann::json ReadFile(const std::filesystem::path& path);
};

}  // namespace engine
