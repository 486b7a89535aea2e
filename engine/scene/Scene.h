// A loaded scene: owns its game objects. Objects of a scene that is not running (a prefab's
// templates, a load whose activation is held back) get no lifecycle callbacks.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, bool running);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLoaded() const { return loaded_; }
    bool IsRunning() const { return running_; }
    int Handle() const { return handle_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    // Every object of the scene, in creation order.
    std::vector<GameObject*> Objects() const;
    std::size_t ObjectCount() const { return objects_.size() - holes_; }

    // Engine internals.
    GameObject& Adopt(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> Release(GameObject& obj);
    void SetRunning(bool running) { running_ = running; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }
    // Destroys every object now (callbacks delivered for those that were awake).
    void DestroyAll();

private:
    std::string name_;
    int buildIndex_;
    bool running_;
    bool loaded_ = true;
    int handle_;
    void Compact();

    // Released objects leave a hole that is closed in bulk, so freeing a whole tree or scene
    // stays linear and the creation order of the rest is kept.
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::size_t holes_ = 0;
};

}  // namespace engine
