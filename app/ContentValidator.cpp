#include "app/ContentValidator.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace {
std::vector<std::filesystem::path> FilesEndingWith(const std::filesystem::path& dir, const std::string& ending) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        auto name = e.path().filename().string();
        if (e.is_regular_file() && name.size() > ending.size() && name.ends_with(ending)) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

std::vector<std::string> ContentValidator::Validate(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    engine::RuntimeOptions ro;
    ro.contentDir = contentDir;
    engine::Runtime runtime(ro);
    auto& sm = runtime.Scenes();
    auto scenes = FilesEndingWith(contentDir / "scenes", ".scene.json");
    if (scenes.empty()) problems.push_back((contentDir / "scenes").string() + ": no scenes");
    for (auto& p : FilesEndingWith(contentDir / "prefabs", ".prefab.json")) {
        auto name = p.filename().string();
        name = name.substr(0, name.size() - std::string(".prefab.json").size());
        try {
            sm.LoadPrefabOrThrow(name);
        } catch (const engine::SceneError& e) {
            problems.push_back(e.what());
        }
    }
    for (auto& p : scenes) {
        try {
            engine::Scene staging(p.stem().string(), -1, false);
            engine::SceneLoader::Build(engine::SceneLoader::ReadFile(p), p.string(), staging,
                                       [&sm](const std::string& n) { return sm.LoadPrefab(n); });
        } catch (const engine::SceneError& e) {
            problems.push_back(e.what());
        }
    }
    for (auto& name : sm.BuildScenes()) {
        std::error_code ec;
        if (!std::filesystem::exists(sm.ScenePath(name), ec))
            problems.push_back((contentDir / "scenes" / "build.json").string() + ": scene '" + name + "' has no file");
    }
    for (auto& e : runtime.GetLog().Entries())
        if (e.level == engine::LogLevel::Error) problems.push_back(e.message);
    return problems;
}
