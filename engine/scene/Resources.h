// Resources by name from content/resources/: loaders are registered per type and file ending,
// loaded resources are cached for the run.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Service.h"
#include "engine/scene/FieldCodec.h"
#include "engine/io/QuoteInput.h"

namespace engine {

// Text or JSON content of a resource file.
struct TextAsset {
    std::string name;
    std::string text;
};

class Resources {
public:
    using AnyLoader = std::function<std::shared_ptr<void>(const std::filesystem::path&)>;

    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::filesystem::path&)> load) {
        RegisterAny(typeid(T), std::move(extensions),
                    [load = std::move(load)](const std::filesystem::path& p) -> std::shared_ptr<void> { return load(p); });
    }
    // The resource `name` (a path below content/resources/ without its ending); null when there
    // is none or it cannot be read (the reason is logged). `Load<GameObject>` reads NAME.prefab.json
    // into a template that never runs, to be placed with Instantiate.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        return std::static_pointer_cast<T>(LoadAny(typeid(T), name));
    }
    // Adds a resource made in code (tests, generated content) under a name.
    template <class T>
    static void Add(const std::string& name, std::shared_ptr<T> resource) {
        AddAny(typeid(T), name, std::move(resource));
    }
    static std::optional<std::filesystem::path> FindFile(const std::string& name, const std::vector<std::string>& extensions);
    static std::filesystem::path Root();

private:
    static void RegisterAny(std::type_index type, std::vector<std::string> extensions, AnyLoader load);
    static std::shared_ptr<void> LoadAny(std::type_index type, const std::string& name);
    static void AddAny(std::type_index type, const std::string& name, std::shared_ptr<void> resource);
};

// The per-run cache behind Resources.
class ResourceCache : public Service {
public:
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> entries;
};

// A resource field: the resource's name, or null.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static void Read(const Json& j, std::shared_ptr<T>& value, LoadContext& ctx) {
        if (j.is_null()) {
            value.reset();
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a resource name, got " + DescribeJsonType(j));
        value = Resources::Load<T>(j.get<std::string>());
        if (!value) ctx.Fail("resource " + QuoteInput(j.get<std::string>()) + " not found or unreadable");
    }
    static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, const RemapContext&) { dst = src; }
};

}  // namespace engine
