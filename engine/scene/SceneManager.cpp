/*
 * Keeps the list of loaded scenes, queues load requests, and caches prefab templates by key. A
 * load has two steps: a document is built into a scene that is not running and not yet listed,
 * then Activate lists it, sets it running and delivers the first callbacks. Direct loads do both
 * at once and let a SceneError through, while queued loads wait for ProcessActivations, which logs
 * failures. Prefabs named during a build come back here through a resolver, so templates load
 * recursively.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/QuoteInput.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"

namespace engine {

SceneManager::SceneManager(Runtime& runtime, std::filesystem::path contentDir)
    : runtime_(runtime), contentDir_(std::move(contentDir)) {
    // Neither of these two scenes enters loaded_, so GetSceneByName does not find them and a
    // Single load leaves their objects alone.
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, true);
    templates_ = std::make_unique<Scene>("__templates", -1, false);
    ReadBuildSettings();
}

SceneManager::~SceneManager() {
    // Scenes that were built but held back are dropped here without ever being activated.
    pending_.clear();
    while (!loaded_.empty()) {
        // Taken off the list before its objects go, so OnDestroy code can no longer find this
        // scene by name. The last loaded goes first.
        auto s = std::move(loaded_.back());
        loaded_.pop_back();
        s->DestroyAll();
    }
    persistent_->DestroyAll();
    // The id table is static and keyed by the root's address, so it outlives this manager: entries
    // go before the templates are freed.
    for (auto& [n, go] : prefabs_) SceneLoader::ForgetPrefab(*go);
    templates_->DestroyAll();
}

// A scene's build index is its position in the array: {"scenes": ["Menu", "Level"]} gives Menu 0
// and Level 1. No content folder or no file leaves the list empty without an error.
void SceneManager::ReadBuildSettings() {
    buildScenes_.clear();
    buildListError_.clear();
    if (contentDir_.empty()) return;
    auto file = contentDir_ / "scenes" / "build.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    try {
        auto doc = SceneLoader::ReadFile(file);
        if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
            throw SceneError(file.string(), "", "scenes", "expected {\"scenes\": [names]}");
        for (auto& n : doc["scenes"]) {
            if (!n.is_string()) throw SceneError(file.string(), "", "scenes", "scene names are strings");
            buildScenes_.push_back(n.get<std::string>());
        }
    } catch (const SceneError& e) {
        // Names read before the bad entry are dropped too, so no index refers to a partial list.
        buildScenes_.clear();
        buildListError_ = e.what();
        Debug::LogError(e.what());
    }
}

// With no scene loaded, this creates a running "Untitled" one, so callers get a scene in every
// case. Otherwise the choice falls on the one loaded first and is remembered.
Scene& SceneManager::ActiveScene() {
    if (active_) return *active_;
    if (loaded_.empty()) loaded_.push_back(std::make_unique<Scene>("Untitled", -1, true));
    active_ = loaded_.front().get();
    return *active_;
}

void SceneManager::SetActiveScene(Scene& scene) { active_ = &scene; }

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // The same scene can be loaded additively more than once; the earliest loaded match wins.
    for (auto& s : loaded_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

Scene& SceneManager::CreateScene(const std::string& name) {
    loaded_.push_back(std::make_unique<Scene>(name, -1, true));
    return *loaded_.back();
}

// A name listed twice yields its first position; -1 means not in the build list.
int SceneManager::BuildIndexOf(const std::string& name) const {
    auto it = std::find(buildScenes_.begin(), buildScenes_.end(), name);
    return it == buildScenes_.end() ? -1 : static_cast<int>(it - buildScenes_.begin());
}

std::optional<std::string> SceneManager::NameAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) return std::nullopt;
    return buildScenes_[static_cast<std::size_t>(buildIndex)];
}

namespace {
// Separators and ".." are refused, so a name stays within the folder it is joined to: "Level.2"
// passes, "a/b" and "a..b" do not. The cast matters because isalnum is undefined for negative char
// values.
bool SafeContentName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ' || c == '.')) return false;
    return name.find("..") == std::string::npos;
}
// A prefab may sit in a folder below prefabs/ ("kit/Sofa"): each folder and the name are safe names.
bool SafePrefabName(const std::string& name) {
    // For "kit/Sofa" the first round checks "kit" (slash at 3), the second starts at 4 and checks
    // "Sofa". A leading, trailing or doubled slash yields an empty part, which is refused.
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // SafeContentName accepts a lone ".", which would let "kit/./Sofa" become a second key for
        // the same file.
        if (!SafeContentName(part) || part == ".") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}
}  // namespace

// Joins the name unchecked; BuildFromFile validates it first.
std::filesystem::path SceneManager::ScenePath(const std::string& name) const {
    return contentDir_ / "scenes" / (name + ".scene.json");
}

std::filesystem::path SceneManager::PrefabPath(const std::string& name) const {
    return contentDir_ / "prefabs" / (name + ".prefab.json");
}

std::unique_ptr<Scene> SceneManager::Build(const nlohmann::json& doc, const std::string& name, const std::string& file) {
    auto scene = std::make_unique<Scene>(name, BuildIndexOf(name), false);
    // On a SceneError the half-built scene is discarded with `scene`: nothing was awake.
    SceneLoader::Build(doc, file, *scene, [this](const std::string& p) { return &LoadPrefabOrThrow(p); });
    return scene;
}

std::unique_ptr<Scene> SceneManager::BuildFromFile(const std::string& name) {
    if (!SafeContentName(name)) throw SceneError(name, "", "", "not a valid scene name");
    auto path = ScenePath(name);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw SceneError(path.string(), "", "", "no such scene");
    return Build(SceneLoader::ReadFile(path), name, path.string());
}

// Takes a fully built scene. In Single mode the old scenes are destroyed and announced before the
// new one is listed; in Additive mode the active scene changes only if there was none.
Scene& SceneManager::Activate(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Moved out first, because callbacks run by DestroyAll may add scenes to loaded_ while
        // this loop runs. The old scenes stay allocated until the block ends, so handlers receive
        // a valid reference.
        auto old = std::move(loaded_);
        loaded_.clear();
        active_ = nullptr;
        for (auto& s : old) {
            s->DestroyAll();
            s->SetLoaded(false);
            runtime_.GetTrace().Write("scene_unload", {{"scene", s->Name()}});
            sceneUnloaded.InvokeGuarded("sceneUnloaded handler", *s);
        }
    }
    Scene& ref = *scene;
    loaded_.push_back(std::move(scene));
    if (mode == LoadSceneMode::Single || !active_) active_ = &ref;
    // The scene is already listed and must be running by now, as objects of a scene that is not
    // running get no callbacks. Handlers of sceneLoaded follow after the roots have had theirs.
    ref.SetRunning(true);
    for (GameObject* root : ref.GetRootGameObjects()) root->DeliverInitialCallbacks();
    runtime_.GetTrace().Write("scene_load", {{"scene", ref.Name()},
                                             {"mode", mode == LoadSceneMode::Single ? "single" : "additive"},
                                             {"objects", ref.ObjectCount()},
                                             {"timeScale", Time::timeScale()}});
    sceneLoaded.InvokeGuarded("sceneLoaded handler", ref, mode);
    return ref;
}

// The build finishes before Activate is entered, so a SceneError leaves the current scenes
// untouched.
Scene& SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    return Activate(BuildFromFile(name), mode);
}

Scene& SceneManager::LoadSceneFromJson(const nlohmann::json& doc, const std::string& name, LoadSceneMode mode,
                                       const std::string& file) {
    return Activate(Build(doc, name, file), mode);
}

// Only queues the request: a wrong name is reported later, by ProcessActivations.
void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    pending_.push_back({name, mode, nullptr, nullptr, false});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    auto name = NameAt(buildIndex);
    if (!name) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: not in the build");
        return;
    }
    LoadScene(*name, mode);
}

// The queue and the caller share the operation, so clearing allowSceneActivation on it holds the
// scene back after it is built.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    pending_.push_back({name, mode, op, nullptr, false});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto name = NameAt(buildIndex);
    // A bad index such as 70 is queued as "#70". SafeContentName refuses '#', so the load fails in
    // ProcessActivations and the caller learns of it through the operation.
    return LoadSceneAsync(name ? *name : "#" + std::to_string(buildIndex), mode);
}

void SceneManager::ProcessActivations() {
    if (pending_.empty()) return;
    // The queue is emptied first because callbacks may call LoadScene, which appends to pending_.
    // Such requests wait for the next call.
    auto work = std::move(pending_);
    pending_.clear();
    // If A activates and its callbacks request D while B is held back with C behind it, keep is B,
    // C and the next queue is B, C, D.
    std::vector<Pending> keep;
    for (auto& p : work) {
        // Loads go in the order they were asked for: one whose activation is held back holds up
        // every later one.
        if (!keep.empty()) {
            keep.push_back(std::move(p));
            continue;
        }
        // A load held back by an earlier call already has its scene and is not built again.
        if (!p.built && !p.failed) {
            std::string error;
            try {
                p.built = BuildFromFile(p.name);
            } catch (const SceneError& e) {
                error = e.what();
            } catch (const std::exception& e) {
                error = p.name + ": " + e.what();
            }
            if (!error.empty()) {
                p.failed = true;
                Debug::LogError("Scene " + QuoteInput(p.name) + " couldn't be loaded: " + error);
                // The result is stored before the event fires, so handlers see a finished
                // operation with its error. The failed load then leaves the queue and later ones
                // go on.
                if (p.op) {
                    p.op->error = error;
                    p.op->isDone = true;
                    p.op->progress = 1;
                    p.op->completed.InvokeGuarded("scene load completion handler", *p.op);
                }
                continue;
            }
            // Built but not activated; 1 is reached only once Activate has returned or the load
            // has failed.
            if (p.op) p.op->progress = 0.9f;
        }
        if (p.op && !p.op->allowSceneActivation) {
            keep.push_back(std::move(p));
            continue;
        }
        Activate(std::move(p.built), p.mode);
        if (p.op) {
            p.op->progress = 1;
            p.op->isDone = true;
            p.op->completed.InvokeGuarded("scene load completion handler", *p.op);
        }
    }
    // Loads requested during activation callbacks come after those still waiting.
    pending_.insert(pending_.begin(), std::make_move_iterator(keep.begin()), std::make_move_iterator(keep.end()));
}

void SceneManager::UnloadScene(Scene& scene) {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](auto& s) { return s.get() == &scene; });
    // A scene that is not in loaded_, such as the persistent one, is ignored.
    if (it == loaded_.end()) return;
    auto owned = std::move(*it);
    loaded_.erase(it);
    // The active scene moves to the earliest loaded one left before callbacks run, so they never
    // see the dying scene as active. The caller's reference is invalid once this returns.
    if (active_ == owned.get()) active_ = loaded_.empty() ? nullptr : loaded_.front().get();
    owned->DestroyAll();
    owned->SetLoaded(false);
    sceneUnloaded.InvokeGuarded("sceneUnloaded handler", *owned);
}

GameObject* SceneManager::LoadPrefab(const std::string& name) {
    try {
        return &LoadPrefabOrThrow(name);
    } catch (const SceneError& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}

GameObject& SceneManager::LoadPrefabOrThrow(const std::string& name) {
    // The cache comes before the name check, so a template stored under a key that SafePrefabName
    // would refuse is still found. Entries that are no longer live are passed over and the file is
    // read again.
    for (auto& [n, go] : prefabs_)
        if (n == name && IsLive(go)) return *go;
    if (!SafePrefabName(name)) throw SceneError(name, "", "", "not a valid prefab name");
    return LoadTemplateOrThrow(name, PrefabPath(name));
}

GameObject& SceneManager::LoadTemplateOrThrow(const std::string& key, const std::filesystem::path& path) {
    for (auto& [n, go] : prefabs_)
        if (n == key && IsLive(go)) return *go;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) throw SceneError(path.string(), "", "", "no such prefab");
    // If A places B and B places A, the list holds A, B when A is asked for again. The cache
    // cannot catch this, since a template enters it only when complete.
    if (std::find(loadingPrefabs_.begin(), loadingPrefabs_.end(), key) != loadingPrefabs_.end())
        throw SceneError(path.string(), "", "", "prefab refers to itself");
    auto doc = SceneLoader::ReadFile(path);
    loadingPrefabs_.push_back(key);
    // Removes the key on every exit, including a throw from Build; a key left behind would make
    // the next attempt look like a self-reference. Nested loads end before outer ones, so the last
    // entry is this load's own.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{loadingPrefabs_};
    // Owns the objects until they prove to form one tree; any throw before the move discards them
    // with it.
    Scene staging(key, -1, false);
    auto objects = SceneLoader::Build(doc, path.string(), staging, [this](const std::string& p) { return &LoadPrefabOrThrow(p); });
    auto roots = staging.GetRootGameObjects();
    if (roots.size() != 1) throw SceneError(path.string(), "", "objects", "a prefab has exactly one root object");
    GameObject* root = roots.front();
    // Must happen before return, when staging destroys whatever it still owns.
    root->SetSceneRecursive(templates_.get());
    SceneLoader::RememberPrefab(*root, doc, objects);
    // Registered last, so a prefab that failed to load is tried afresh on the next request.
    prefabs_.emplace_back(key, root);
    return *root;
}

void DontDestroyOnLoad(GameObject& obj) {
    Transform* root = obj.GetTransform().Root();
    // The whole tree moves, even when a child was passed, because a child cannot live in another
    // scene than its root.
    GameObject& go = root->GetGameObject();
    if (&go != &obj) Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects; moved the root of " + QuoteInput(obj.Name()));
    go.SetSceneRecursive(&Runtime::Current().Scenes().PersistentScene());
}

}  // namespace engine
