// What a field reader needs while a scene, prefab or record is read: where it is (for messages),
// how to find the file's objects and prefabs, and the reference fix-ups run once all objects exist.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/SceneError.h"

namespace engine {

class GameObject;

struct LoadContext;

// A reference to resolve once every object of the file exists, with the position for its messages.
struct LoadFixup {
    std::string objectId;
    std::string field;
    std::function<void(LoadContext&)> resolve;
};

struct LoadContext {
    std::string file;
    std::string objectId;
    std::string field;
    std::function<GameObject*(const std::string& id)> findObject;
    std::function<GameObject*(const std::string& prefab)> loadPrefab;
    std::vector<LoadFixup>* fixups = nullptr;

    [[noreturn]] void Fail(const std::string& message) const { throw SceneError(file, objectId, field, message); }
    // Runs `fn` after every object of the file exists, with this position for its messages.
    void Defer(std::function<void(LoadContext&)> fn) const;
    // Runs the deferred fix-ups, each with its own position.
    void RunFixups();
};

// Maps original objects to their clones while an object tree is copied.
struct RemapContext {
    std::unordered_map<const GameObject*, GameObject*> map;
    GameObject* Map(GameObject* original) const {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
};

}  // namespace engine
