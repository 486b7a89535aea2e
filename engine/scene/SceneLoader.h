// Builds the objects of a scene or prefab document into a scene that is not running yet.
// All or nothing: on any error a SceneError names the file, the object id and the field.
#pragma once

#include <cstddef>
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
    // Null for a prefab that does not exist; may throw SceneError for one that cannot be loaded,
    // which the loader reports as the reason at the instance that names it.
    using PrefabResolver = std::function<GameObject*(const std::string&)>;

    // Levels of parents an object may sit below, its root counted as level 1 and the levels of
    // placed prefabs included: engine passes over a tree recurse once per level.
    static constexpr std::size_t kMaxDepth = 1000;
    // Arrays and objects nested in a file, refused before parsing.
    static constexpr std::size_t kMaxNesting = 100;

    // Returns the created objects in document order. `scene` must not be running.
    // A file reaches into the prefabs it places: "INSTANCE/ID" names the object that the prefab's
    // file calls ID in the copy placed as object INSTANCE, as a parent or wherever an id is read.
    static std::vector<GameObject*> Build(const nlohmann::json& doc, const std::string& file, Scene& scene,
                                          const PrefabResolver& prefabs);
    // Keeps the ids of a prefab's objects (`objects` as Build returned them from `doc`) with its
    // template `root`, replacing what was kept for an earlier object at that place.
    static void RememberPrefab(const GameObject& root, const nlohmann::json& doc, const std::vector<GameObject*>& objects);
    static void ForgetPrefab(const GameObject& root);
    // The object of a template that its prefab's file calls `id`; null if it has none.
    static const GameObject* PrefabObject(const GameObject& templ, const std::string& id);
    // Reads and parses a JSON file; throws SceneError naming the file.
    static nlohmann::json ReadFile(const std::filesystem::path& path);
};

}  // namespace engine
