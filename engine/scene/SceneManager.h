// Loaded scenes, the active scene, the build order and scene loading (single, additive, async).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Signal.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"

namespace engine {

class Runtime;
class GameObject;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    SceneManager(Runtime& runtime, std::filesystem::path contentDir);
    ~SceneManager();

    // The active scene; an empty running scene is made when nothing is loaded yet.
    Scene& ActiveScene();
    void SetActiveScene(Scene& scene);
    Scene* GetSceneByName(const std::string& name);
    int SceneCount() const { return static_cast<int>(loaded_.size()); }
    Scene& GetSceneAt(int index) { return *loaded_.at(static_cast<std::size_t>(index)); }
    // The scene of objects that survive scene loads.
    Scene& PersistentScene() { return *persistent_; }
    Scene& CreateScene(const std::string& name);

    // Loads at once (hosts at start-up, tests). Throws SceneError; the loaded scenes stay as
    // they were when it does.
    Scene& LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads from a document in memory (tests, tools).
    Scene& LoadSceneFromJson(const nlohmann::json& doc, const std::string& name, LoadSceneMode mode,
                             const std::string& file = "<memory>");
    // Done in this frame's scene-activation phase; a refused file is logged and changes nothing.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    void UnloadScene(Scene& scene);

    // Build order from content/scenes/build.json; index 0 is the splash.
    const std::vector<std::string>& BuildScenes() const { return buildScenes_; }
    // Why the build list could not be read (empty when it was read, or there is none).
    const std::string& BuildListError() const { return buildListError_; }
    int BuildIndexOf(const std::string& name) const;
    std::optional<std::string> NameAt(int buildIndex) const;
    std::filesystem::path ScenePath(const std::string& name) const;
    std::filesystem::path PrefabPath(const std::string& name) const;
    const std::filesystem::path& ContentDir() const { return contentDir_; }

    // A prefab's template object (loaded once per run, never running); null if unknown.
    GameObject* LoadPrefab(const std::string& name);
    // Throws SceneError when the prefab is missing or broken.
    GameObject& LoadPrefabOrThrow(const std::string& name);
    // The template built from a prefab file anywhere (resources), kept under `key` for the run.
    GameObject& LoadTemplateOrThrow(const std::string& key, const std::filesystem::path& path);

    Signal<Scene&, LoadSceneMode> sceneLoaded;
    Signal<Scene&> sceneUnloaded;

    void ProcessActivations();

private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<Scene> built;
        bool failed = false;
    };
    std::unique_ptr<Scene> Build(const nlohmann::json& doc, const std::string& name, const std::string& file);
    std::unique_ptr<Scene> BuildFromFile(const std::string& name);
    Scene& Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode);
    void ReadBuildSettings();

    Runtime& runtime_;
    std::filesystem::path contentDir_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    std::vector<std::pair<std::string, GameObject*>> prefabs_;
    Scene* active_ = nullptr;
    std::vector<std::string> buildScenes_;
    std::string buildListError_;
    std::vector<Pending> pending_;
    std::vector<std::string> loadingPrefabs_;
};

// Moves a root object (with its children) into the scene that survives loads.
void DontDestroyOnLoad(GameObject& obj);

}  // namespace engine
