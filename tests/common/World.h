// Test fixture: a fresh headless runtime per test, with helpers to build objects, load a JSON
// snippet as a scene and step frames on a fixed clock.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"

class ScriptPlayer;

namespace engine::testing {

struct WorldOptions {
    std::filesystem::path contentDir = TALLOWBY_CONTENT_DIR;
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 1;
    bool captureTrace = true;
    // The preference store of a real run (SQLite, prefs.db in DataDir()) instead of one in memory;
    // it persists across Restart().
    bool sqlitePrefs = false;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Runtime& runtime() { return *runtime_; }
    // A fresh persistent data folder for this test, removed afterwards.
    const std::filesystem::path& DataDir() const { return dataDir_; }

    // Each frame first applies the input script's events that are due (see Script).
    void Step(int frames = 1);
    // Steps whole frames of the fixed dt until at least `seconds` of real time have passed.
    void Advance(double seconds);
    // Plays an input script (docs/cli.md) from now on, as `--script` does: its times count from
    // this call. Throws std::runtime_error for a broken script. Restart() drops it.
    void Script(const nlohmann::json& script);
    bool ScriptFinished() const;
    double dt() const { return options_.dt; }

    GameObject& Create(const std::string& name = "GameObject");
    template <class T>
    T& Add(const std::string& name = "GameObject") {
        return Create(name).AddComponent<T>();
    }
    // Loads a scene document ({"objects": [...]}) as the single active scene.
    Scene& LoadJson(const nlohmann::json& doc, const std::string& name = "Test");
    Scene& LoadJson(const std::string& text, const std::string& name = "Test");
    Scene& LoadJson(const char* text, const std::string& name = "Test") { return LoadJson(std::string(text), name); }
    GameObject* Find(const std::string& name);
    // A fresh runtime on the same data folder: what a restart of the app sees.
    void Restart();

private:
    void MakeRuntime();
    void Tick();
    WorldOptions options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<ScriptPlayer> script_;
    double scriptStart_ = 0;
};

}  // namespace engine::testing
