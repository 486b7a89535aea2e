#include "engine/scene/SceneLoader.h"

#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"

namespace engine {

namespace {

using Json = nlohmann::json;

std::string IdOf(const Json& obj, const std::string& file, std::size_t index) {
    if (!obj.contains("id")) throw SceneError(file, "#" + std::to_string(index), "id", "every object needs an id");
    const Json& id = obj["id"];
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<long long>());
    throw SceneError(file, "#" + std::to_string(index), "id", "an id is a string or an integer");
}

void ReadTransform(const Json& j, Transform& t, LoadContext& ctx) {
    ctx.field = "transform";
    if (!j.is_object()) ctx.Fail("expected an object with position, rotation and scale");
    for (auto& [k, v] : j.items()) {
        ctx.field = "transform." + k;
        if (k == "position") {
            Vector3 p;
            FieldCodec<Vector3>::Read(v, p, ctx);
            t.SetLocalPosition(p);
        } else if (k == "rotation") {
            Quaternion q;
            FieldCodec<Quaternion>::Read(v, q, ctx);
            t.SetLocalRotation(q);
        } else if (k == "scale") {
            Vector3 s;
            FieldCodec<Vector3>::Read(v, s, ctx);
            t.SetLocalScale(s);
        } else {
            ctx.Fail("unknown transform field");
        }
    }
    ctx.field.clear();
}

void ReadComponent(const Json& j, GameObject& go, LoadContext& ctx, std::size_t index) {
    ctx.field = "components[" + std::to_string(index) + "]";
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) ctx.Fail("a component needs a \"type\"");
    std::string typeName = j["type"].get<std::string>();
    auto& reg = ComponentRegistry::Global();
    const TypeInfo* type = reg.FindByName(typeName);
    if (!type) ctx.Fail("unknown component type '" + typeName + "'");
    if (!type->create) ctx.Fail("component type '" + typeName + "' cannot be created from data");
    Component& c = go.AddComponent(type->create(), false);
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        ctx.field = typeName + "." + key;
        if (key == "enabled") {
            auto* b = dynamic_cast<Behaviour*>(&c);
            if (!b) ctx.Fail("only behaviours have an enabled flag");
            if (!value.is_boolean()) ctx.Fail("expected true or false");
            b->SetEnabled(value.get<bool>());
            continue;
        }
        const FieldInfo* f = reg.FindField(*type, key);
        if (!f) ctx.Fail("unknown field of " + typeName);
        f->read(c, value, ctx);
    }
    ctx.field.clear();
}

const std::set<std::string> kObjectKeys = {"id", "name", "parent", "active", "layer", "tag", "transform", "components", "prefab"};

}  // namespace

Json SceneLoader::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(path.string(), "", "", "cannot open file");
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return Json::parse(ss.str());
    } catch (const Json::parse_error& e) {
        throw SceneError(path.string(), "", "", std::string("not valid JSON: ") + e.what());
    }
}

std::vector<GameObject*> SceneLoader::Build(const Json& doc, const std::string& file, Scene& scene,
                                            const PrefabResolver& prefabs) {
    if (!doc.is_object()) throw SceneError(file, "", "", "a scene file is a JSON object");
    for (auto& [k, _] : doc.items())
        if (k != "objects" && k != "name") throw SceneError(file, "", k, "unknown top-level key");
    if (!doc.contains("objects") || !doc["objects"].is_array()) throw SceneError(file, "", "objects", "expected an array of objects");
    const Json& objects = doc["objects"];

    // Pass 1: ids, structure and parents, before anything is created.
    std::unordered_map<std::string, std::size_t> indexOf;
    std::vector<std::string> ids;
    indexOf.reserve(objects.size());
    ids.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        if (!o.is_object()) throw SceneError(file, "#" + std::to_string(i), "", "an object entry is a JSON object");
        std::string id = IdOf(o, file, i);
        for (auto& [k, _] : o.items())
            if (!kObjectKeys.count(k)) throw SceneError(file, id, k, "unknown object field");
        if (!indexOf.emplace(id, i).second) throw SceneError(file, id, "id", "duplicate id");
        ids.push_back(id);
    }
    std::vector<std::string> parentOf(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        if (o.contains("parent") && !o["parent"].is_null()) {
            const Json& p = o["parent"];
            std::string pid = p.is_string() ? p.get<std::string>()
                              : p.is_number_integer() ? std::to_string(p.get<long long>())
                                                      : throw SceneError(file, ids[i], "parent", "a parent is an object id");
            if (!indexOf.count(pid)) throw SceneError(file, ids[i], "parent", "dangling parent '" + pid + "'");
            parentOf[i] = pid;
        }
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        std::size_t steps = 0;
        for (std::string cur = parentOf[i]; !cur.empty(); cur = parentOf[indexOf[cur]])
            if (++steps > objects.size()) throw SceneError(file, ids[i], "parent", "parent chain forms a cycle");
    }

    // Pass 2: create objects and components; references resolve after all exist.
    std::vector<LoadFixup> fixups;
    std::unordered_map<std::string, GameObject*> created;
    std::vector<GameObject*> order;
    created.reserve(objects.size());
    order.reserve(objects.size());
    LoadContext ctx;
    ctx.file = file;
    ctx.fixups = &fixups;
    ctx.findObject = [&created](const std::string& id) -> GameObject* {
        auto it = created.find(id);
        return it == created.end() ? nullptr : it->second;
    };
    ctx.loadPrefab = prefabs;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        ctx.objectId = ids[i];
        ctx.field.clear();
        GameObject* go = nullptr;
        if (o.contains("prefab")) {
            ctx.field = "prefab";
            if (!o["prefab"].is_string()) ctx.Fail("a prefab instance names its prefab");
            if (o.contains("components")) ctx.Fail("a prefab instance cannot add components here");
            GameObject* templ = prefabs ? prefabs(o["prefab"].get<std::string>()) : nullptr;
            if (!templ) ctx.Fail("unknown prefab '" + o["prefab"].get<std::string>() + "'");
            go = &detail::CloneTree(*templ, scene, false);
        } else {
            go = &GameObject::Create("GameObject", scene);
        }
        created[ids[i]] = go;
        order.push_back(go);
        if (o.contains("name")) {
            ctx.field = "name";
            if (!o["name"].is_string()) ctx.Fail("expected a string");
            go->SetName(o["name"].get<std::string>());
        } else if (!o.contains("prefab")) {
            go->SetName(ids[i]);
        }
        if (o.contains("active")) {
            ctx.field = "active";
            if (!o["active"].is_boolean()) ctx.Fail("expected true or false");
            go->SetActive(o["active"].get<bool>());
        }
        if (o.contains("layer")) {
            ctx.field = "layer";
            if (!o["layer"].is_number_integer() || o["layer"].get<long long>() < 0 || o["layer"].get<long long>() > 31)
                ctx.Fail("a layer is an integer from 0 to 31");
            go->SetLayer(o["layer"].get<int>());
        }
        if (o.contains("tag")) {
            ctx.field = "tag";
            if (!o["tag"].is_string()) ctx.Fail("expected a string");
            go->SetTag(o["tag"].get<std::string>());
        }
        if (o.contains("transform")) ReadTransform(o["transform"], go->GetTransform(), ctx);
        if (o.contains("components")) {
            ctx.field = "components";
            if (!o["components"].is_array()) ctx.Fail("expected an array of components");
            for (std::size_t c = 0; c < o["components"].size(); ++c) ReadComponent(o["components"][c], *go, ctx, c);
        }
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (parentOf[i].empty()) continue;
        Transform& t = created[ids[i]]->GetTransform();
        // Authored values are local to the parent.
        Vector3 p = t.LocalPosition();
        Quaternion r = t.LocalRotation();
        Vector3 s = t.LocalScale();
        t.SetParent(&created[parentOf[i]]->GetTransform(), false);
        t.SetLocalPosition(p);
        t.SetLocalRotation(r);
        t.SetLocalScale(s);
    }
    ctx.RunFixups();
    return order;
}

}  // namespace engine
