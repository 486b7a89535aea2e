// Small helpers shared by the fuzz targets: where the content is and a scratch data folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace fuzzsupport {

// The repository's content folder (set at build time), or $TALLOWBY_CONTENT when given.
inline std::filesystem::path ContentDir()
{
    if (const char* env = std::getenv("TALLOWBY_CONTENT")) return env;
    return TALLOWBY_CONTENT_DIR;
}

// A data folder of this process that the target may fill; emptied on every call.
inline std::filesystem::path ScratchDir(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tallowby-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

// A headless runtime over the repository's content, with a scratch data folder named for the target.
inline engine::RuntimeOptions RuntimeFor(const std::string& name)
{
    engine::RuntimeOptions options;
    options.contentDir = ContentDir();
    options.dataDir = ScratchDir(name);
    return options;
}

// Whether each input gets a runtime of its own: set TALLOWBY_FUZZ_FRESH=1 to reproduce a finding
// without what earlier inputs left in the shared runtime.
inline bool FreshRuntimes()
{
    const char* env = std::getenv("TALLOWBY_FUZZ_FRESH");
    return env && *env && std::string(env) != "0";
}

// The runtime of one input. By default one runtime serves every input of the process, so the
// prefabs, sounds and pictures it loaded stay cached and an input costs what it reads, not a whole
// start-up; Release() after each input returns it to an empty scene with no surviving objects.
class RuntimeLease {
public:
    explicit RuntimeLease(const std::string& name)
    {
        if (FreshRuntimes()) {
            fresh_ = std::make_unique<engine::Runtime>(RuntimeFor(name));
            runtime_ = fresh_.get();
        } else {
            static engine::Runtime shared(RuntimeFor(name));
            runtime_ = &shared;
        }
    }
    ~RuntimeLease() { Release(); }
    RuntimeLease(const RuntimeLease&) = delete;
    RuntimeLease& operator=(const RuntimeLease&) = delete;

    engine::Runtime& runtime() { return *runtime_; }

    // Ends what the input built: an empty scene replaces the loaded ones and every object kept
    // across loads is destroyed, then one frame runs the destructions.
    void Release()
    {
        if (!runtime_ || fresh_) return;
        auto& scenes = runtime_->Scenes();
        scenes.LoadSceneFromJson(nlohmann::json::parse(R"({"objects": []})"), "FuzzEmpty",
                                 engine::LoadSceneMode::Single);
        for (auto* root : scenes.PersistentScene().GetRootGameObjects()) engine::Object::DestroyImmediate(root);
        runtime_->Tick(1.0 / 60.0);
        // What the input logged goes too: the fuzzer checks for leaks whenever an input leaves
        // more allocations than it found, and a growing log would make it check after each one.
        runtime_->GetLog().Clear();
        runtime_ = nullptr;
    }

private:
    std::unique_ptr<engine::Runtime> fresh_;
    engine::Runtime* runtime_ = nullptr;
};

}  // namespace fuzzsupport
