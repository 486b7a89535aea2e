/*
 * Finds files below the resources folder by name and type and turns them into shared objects.
 * LoadAny asks the current runtime's cache first, then picks the loader for the type, tries its
 * extensions through FindFile and stores the result. Loaders are kept for the whole process, while
 * cached resources belong to a runtime. Failures are logged and give null instead of an exception.
 */
#include "engine/scene/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/QuoteInput.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
// The extensions are tried in order and the first existing file wins. With cached false, the
// loader is called again on each request and must do its own caching.
struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::AnyLoader load;
    bool cached = true;
};

// An object resource is a prefab file below resources/: built once per run into a template (never
// running) that the scene manager keeps; Instantiate places copies of it. The pointer shares the
// object's liveness record, not the object.
std::shared_ptr<void> LoadObject(const std::filesystem::path& file) {
    auto rel = std::filesystem::relative(file, Resources::Root()).generic_string();
    GameObject& go = Runtime::Current().Scenes().LoadTemplateOrThrow("resources/" + rel, file);
    return std::shared_ptr<GameObject>(go.Control(), &go);
}

std::map<std::type_index, LoaderEntry>& Loaders() {
    static std::map<std::type_index, LoaderEntry> loaders = [] {
        std::map<std::type_index, LoaderEntry> m;
        // The empty extension lets a name carry its own: "notes" tries notes.txt, notes.json and
        // notes, while "table.csv" is found by the last.
        m[typeid(TextAsset)] = {{".txt", ".json", ""}, [](const std::filesystem::path& p) -> std::shared_ptr<void> {
                                    // Binary mode keeps the bytes as stored, with no line-end
                                    // translation.
                                    std::ifstream in(p, std::ios::binary);
                                    if (!in) return nullptr;
                                    std::stringstream ss;
                                    ss << in.rdbuf();
                                    auto t = std::make_shared<TextAsset>();
                                    t->name = p.stem().string();
                                    t->text = ss.str();
                                    return t;
                                }};
        // The scene manager caches the templates (and knows when one was destroyed).
        m[typeid(GameObject)] = {{".prefab.json"}, LoadObject, false};
        return m;
    }();
    return loaders;
}

// Judges the name by its form alone, without touching the disk. A ".." counts only as a whole path
// part, so "a/../b" is refused and "a..b" is accepted.
bool SafeName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    std::filesystem::path p(name);
    if (p.is_absolute()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

std::filesystem::path Resources::Root() { return Runtime::Current().Scenes().ContentDir() / "resources"; }

// Replaces an earlier loader for the same type; resources already cached stay as they are.
void Resources::RegisterAny(std::type_index type, std::vector<std::string> extensions, AnyLoader load) {
    Loaders()[type] = {std::move(extensions), std::move(load), true};
}

std::optional<std::filesystem::path> Resources::FindFile(const std::string& name, const std::vector<std::string>& extensions) {
    // Names come from data files: they stay inside the resources folder.
    if (!SafeName(name)) return std::nullopt;
    for (auto& ext : extensions) {
        // The extension is appended as text, since replacing one would cut a name such as "v1.2"
        // short.
        auto p = Root() / (name + ext);
        // With an error code, a file system error counts as a missing file instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::shared_ptr<void> Resources::LoadAny(std::type_index type, const std::string& name) {
    auto& cache = Runtime::Current().Get<ResourceCache>().entries;
    // The type is part of the key, so a text and a prefab may share a name.
    auto key = std::make_pair(type, name);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto lit = Loaders().find(type);
    if (lit == Loaders().end()) {
        Debug::LogError(std::string("no resource loader for type ") + type.name());
        return nullptr;
    }
    const LoaderEntry& loader = lit->second;
    auto file = FindFile(name, loader.extensions);
    if (!file) {
        // FindFile gives the same empty result for a refused name and a missing file, so the name
        // is tested again to choose the message.
        if (!SafeName(name)) {
            Debug::LogError("resource name " + QuoteInput(name) + " is not a path inside the resources folder");
            return nullptr;
        }
        std::string tried;
        for (auto& ext : loader.extensions) tried += (tried.empty() ? "" : ", ") + name + ext;
        Debug::LogError("resource " + QuoteInput(name) + " not found in " + Root().string() + " (looked for " +
                        ShowInput(tried, 16 * kQuotedInputBytes, false) + ")");
        return nullptr;
    }
    std::shared_ptr<void> res;
    try {
        res = loader.load(*file);
    } catch (const std::exception& e) {
        Debug::LogError("resource " + QuoteInput(name) + " could not be read: " + e.what());
        return nullptr;
    }
    // A null result is not stored, so a later request tries the file again.
    if (res && loader.cached) cache[key] = res;
    return res;
}

// Replaces any entry under this type and name. LoadAny then returns it without needing a loader or
// a file.
void Resources::AddAny(std::type_index type, const std::string& name, std::shared_ptr<void> resource) {
    Runtime::Current().Get<ResourceCache>().entries[std::make_pair(type, name)] = std::move(resource);
}

}  // namespace engine
