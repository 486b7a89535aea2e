/*
 * Turns the JSON text of a scene or prefab into game objects inside a scene supplied by the
 * caller. ReadFile checks the raw text for depth and then parses it; Build checks ids and parents
 * across the whole document, creates the objects in file order, attaches them to their parents
 * level by level, and last of all resolves references. One LoadContext travels through the helpers
 * with the file, the current object id and the current field, and each helper updates the field
 * before a step that can fail, so that the error names the right place.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/io/QuoteInput.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Ids are compared as text: an integer becomes its decimal digits, so 7 and "7" are the same id
// and count as duplicates. While no id is known, errors name the entry by its zero-based position,
// "#3" for the fourth one.
std::string IdOf(const Json& obj, const std::string& file, std::size_t index) {
    if (!obj.contains("id")) throw SceneError(file, "#" + std::to_string(index), "id", "every object needs an id");
    const Json& id = obj["id"];
    if (id.is_string()) return id.get<std::string>();
    if (id.is_number_integer()) return std::to_string(id.get<long long>());
    throw SceneError(file, "#" + std::to_string(index), "id", "an id is a string or an integer");
}

// Sets just the parts that are present, so a prefab instance that gives only a position keeps the
// rotation and scale of its copy. The values go in as local ones, which is why they stay valid
// when Build attaches the object to a parent later.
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
    // Cleared so that a later failure is not blamed on the transform.
    ctx.field.clear();
}

// The component is created and attached first and then filled key by key. The JSON library keeps
// object keys sorted, so fields are applied in alphabetical order, not in the order they are
// written in the file.
void ReadComponent(const Json& j, GameObject& go, LoadContext& ctx, std::size_t index) {
    ctx.field = "components[" + std::to_string(index) + "]";
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) ctx.Fail("a component needs a \"type\"");
    std::string typeName = j["type"].get<std::string>();
    auto& reg = ComponentRegistry::Global();
    const TypeInfo* type = reg.FindByName(typeName);
    if (!type) ctx.Fail("unknown component type " + QuoteInput(typeName));
    if (!type->create) ctx.Fail("component type " + QuoteInput(typeName) + " cannot be created from data");
    Component& c = go.AddComponent(type->create(), false);
    for (auto& [key, value] : j.items()) {
        if (key == "type") continue;
        ctx.field = typeName + "." + key;
        // Handled ahead of the registry lookup, so a registered field that is itself called
        // "enabled" cannot be set from data.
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

// Any other key is refused in pass 1 of Build. A key added here also needs code in pass 2, or it
// would be accepted and then ignored.
const std::set<std::string> kObjectKeys = {"id", "name", "parent", "active", "layer", "tag", "transform", "components", "prefab"};

// The largest size_t, which no index into the object array can reach.
constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);

// The level of every object (a root is at level 1), in one walk over each chain: an object's level
// is taken from the first ancestor whose level is known, so each object is visited a bounded number
// of times. Refuses a cycle, naming the first object in file order that leads into it, and a level
// beyond the limit, naming the first object in file order that is too deep.
std::vector<std::size_t> Levels(const std::vector<std::size_t>& parentOf, const std::vector<std::string>& ids,
                                const std::string& file) {
    // With parentOf = {1, 2, none} the walk from object 0 collects the path 0, 1, 2 and stops at
    // the root's missing parent. Going back over the path gives object 2 level 1, object 1 level 2
    // and object 0 level 3; the later rounds for 1 and 2 find them known and do nothing.
    const std::size_t n = parentOf.size();
    // kOnPath marks the chain being walked right now. Meeting such an object again means the chain
    // has closed on itself, while meeting a kKnown one just ends the walk early.
    enum : unsigned char { kUnknown, kOnPath, kKnown };
    std::vector<unsigned char> state(n, kUnknown);
    std::vector<std::size_t> level(n, 0);
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t cur = i;
        while (cur != kNoParent && state[cur] == kUnknown) {
            state[cur] = kOnPath;
            path.push_back(cur);
            cur = parentOf[cur];
        }
        if (cur != kNoParent && state[cur] == kOnPath)
            throw SceneError(file, ids[i], "parent", "parent chain forms a cycle");
        // The walk ended either above a root, where counting starts from 0, or at an ancestor
        // whose level is already settled.
        std::size_t above = cur == kNoParent ? 0 : level[cur];
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            level[*it] = ++above;
            state[*it] = kKnown;
        }
        path.clear();
    }
    // A separate pass, because the walk above settles ancestors before the object it started from,
    // so the first excess it came across need not be the first in file order.
    for (std::size_t i = 0; i < n; ++i)
        if (level[i] > SceneLoader::kMaxDepth)
            throw SceneError(file, ids[i], "parent",
                             "nested " + std::to_string(level[i]) + " levels deep; at most " +
                                 std::to_string(SceneLoader::kMaxDepth) + " levels are allowed");
    return level;
}

// Levels of the deepest object of a tree, its root counted as 1.
std::size_t TreeHeight(const GameObject& root) {
    // Uses its own stack of nodes paired with their levels instead of recursion, so a deep tree
    // costs heap memory and not call stack.
    std::size_t height = 0;
    std::vector<std::pair<const Transform*, std::size_t>> pending{{&root.GetTransform(), 1}};
    while (!pending.empty()) {
        auto [t, at] = pending.back();
        pending.pop_back();
        height = std::max(height, at);
        for (const Transform* c : t->Children()) pending.emplace_back(c, at + 1);
    }
    return height;
}

// Refuses a document nested deeper than `limit` arrays and objects before it is parsed: readers of
// nested values recurse, and a file of a few hundred kilobytes can nest a hundred thousand levels.
void CheckNesting(std::string_view text, std::size_t limit, const std::string& file) {
    // Brackets inside strings must not count, so the scan follows quotes and escapes; beyond that
    // it does not check the syntax.
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is passed over whatever it is: \" does not end the
            // string, while in \\" the second backslash is used up and the quote does end it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Counted before the comparison, so with a limit of 100 the hundredth open bracket
            // passes and the next one is refused.
            if (++depth > limit)
                throw SceneError(file, "", "",
                                 "not valid scene data: arrays and objects nested more than " + std::to_string(limit) +
                                     " levels deep (at byte " + std::to_string(i) + ")");
        } else if ((c == '}' || c == ']') && depth > 0) {
            // A stray closing bracket at depth 0 is skipped, since the unsigned counter would
            // wrap; the parser refuses such text afterwards.
            --depth;
        }
    }
}

}  // namespace

// The file is read in binary mode, so the byte positions in nesting errors match the file on disk.
// Errors here carry no object id or field because they concern the file as a whole.
Json SceneLoader::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SceneError(path.string(), "", "", "cannot open file");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    CheckNesting(text, kMaxNesting, path.string());
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        throw SceneError(path.string(), "", "", std::string("not valid JSON: ") + e.what());
    }
}

// Objects are created directly in `scene`, so after an exception those made so far are still in it
// and the caller has to discard the scene. Entry i of the result belongs to entry i of "objects";
// a prefab instance adds only the root of its copy.
std::vector<GameObject*> SceneLoader::Build(const Json& doc, const std::string& file, Scene& scene,
                                            const PrefabResolver& prefabs) {
    if (!doc.is_object()) throw SceneError(file, "", "", "a scene file is a JSON object");
    // "name" is accepted but not read here; the scene's name comes from the caller.
    for (auto& [k, _] : doc.items())
        if (k != "objects" && k != "name") throw SceneError(file, "", k, "unknown top-level key");
    if (!doc.contains("objects") || !doc["objects"].is_array()) throw SceneError(file, "", "objects", "expected an array of objects");
    const Json& objects = doc["objects"];

    // Pass 1: ids, structure and parents, before anything is created.
    std::unordered_map<std::string, std::size_t> indexOf;
    // Kept by index for error messages and as the default object names.
    std::vector<std::string> ids;
    indexOf.reserve(objects.size());
    ids.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        if (!o.is_object()) throw SceneError(file, "#" + std::to_string(i), "", "an object entry is a JSON object");
        std::string id = IdOf(o, file, i);
        for (auto& [k, _] : o.items())
            if (!kObjectKeys.count(k)) throw SceneError(file, id, k, "unknown object field");
        // emplace leaves the first entry in place and reports the clash, so the error is raised at
        // the second use of the id.
        if (!indexOf.emplace(id, i).second) throw SceneError(file, id, "id", "duplicate id");
        ids.push_back(id);
    }
    // Parents as indices; kNoParent for a root.
    std::vector<std::size_t> parentOf(objects.size(), kNoParent);
    // Needs the finished id table, which lets a child stand before its parent in the file. A null
    // parent means the same as none.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        if (o.contains("parent") && !o["parent"].is_null()) {
            const Json& p = o["parent"];
            std::string pid = p.is_string() ? p.get<std::string>()
                              : p.is_number_integer() ? std::to_string(p.get<long long>())
                                                      : throw SceneError(file, ids[i], "parent", "a parent is an object id");
            auto it = indexOf.find(pid);
            if (it == indexOf.end()) throw SceneError(file, ids[i], "parent", "dangling parent " + QuoteInput(pid));
            parentOf[i] = it->second;
        }
    }
    // From here on each level is between 1 and kMaxDepth, and a parent's level is exactly one less
    // than its child's. The attaching step below relies on both.
    const std::vector<std::size_t> level = Levels(parentOf, ids, file);
    // Pass 2: create objects and components; references resolve after all exist.
    std::vector<LoadFixup> fixups;
    std::vector<GameObject*> order;
    order.reserve(objects.size());
    LoadContext ctx;
    ctx.file = file;
    ctx.fixups = &fixups;
    // Gives null for an unknown id and also for an object that is not created yet, so during pass
    // 2 it finds only the entries up to the current one. It captures by reference and therefore
    // sees `order` grow.
    ctx.findObject = [&indexOf, &order](const std::string& id) -> GameObject* {
        auto it = indexOf.find(id);
        return it == indexOf.end() || it->second >= order.size() ? nullptr : order[it->second];
    };
    // A prefab that cannot be loaded says why (it refers to itself, it is broken), named from here.
    ctx.loadPrefab = [&prefabs, &ctx](const std::string& name) -> GameObject* {
        if (!prefabs) return nullptr;
        // The inner error becomes part of a new one raised at the current object, so with prefabs
        // inside prefabs the message gains one layer per level and shows the whole route to the
        // cause.
        try {
            return prefabs(name);
        } catch (const SceneError& e) {
            ctx.Fail("prefab " + QuoteInput(name) + " cannot be used: " + e.what());
        }
    };
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        ctx.objectId = ids[i];
        ctx.field.clear();
        GameObject* go = nullptr;
        if (o.contains("prefab")) {
            ctx.field = "prefab";
            if (!o["prefab"].is_string()) ctx.Fail("a prefab instance names its prefab");
            if (o.contains("components")) ctx.Fail("a prefab instance cannot add components here");
            const std::string& name = o["prefab"].get_ref<const std::string&>();
            GameObject* templ = ctx.loadPrefab(name);
            if (!templ) ctx.Fail("unknown prefab " + QuoteInput(name));
            // The copy hangs below this object's place: its own levels count toward the limit.
            if (const std::size_t deepest = level[i] - 1 + TreeHeight(*templ); deepest > kMaxDepth)
                ctx.Fail("with the prefab's own levels this object nests " + std::to_string(deepest) +
                         " levels deep; at most " + std::to_string(kMaxDepth) + " levels are allowed");
            // The root of the copy stands at this object's own level, hence the - 1 above: at
            // level 3, a template two levels high reaches 3 - 1 + 2 = 4. From here an instance is
            // treated like a new object, so the keys below override what the copy brought along.
            go = &detail::CloneTree(*templ, scene, false);
        } else {
            go = &GameObject::Create("GameObject", scene);
        }
        // Exactly one push per entry keeps order[i] in step with objects[i], on which findObject
        // and the attaching step depend.
        order.push_back(go);
        if (o.contains("name")) {
            ctx.field = "name";
            if (!o["name"].is_string()) ctx.Fail("expected a string");
            go->SetName(o["name"].get<std::string>());
        } else if (!o.contains("prefab")) {
            // A new object without a name takes its id; a prefab instance keeps the name its copy
            // came with.
            go->SetName(ids[i]);
        }
        if (o.contains("active")) {
            ctx.field = "active";
            if (!o["active"].is_boolean()) ctx.Fail("expected true or false");
            go->SetActive(o["active"].get<bool>());
        }
        if (o.contains("layer")) {
            ctx.field = "layer";
            // The type test has to come first: reading a number out of a string would raise the
            // JSON library's own exception, without file, id and field.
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
    // Parents before children, level by level (file order within a level, which keeps the sibling
    // order): each object joins its parent while it has no children of its own yet, so attaching it
    // touches nothing below it. Authored transform values are local to the parent and stay as read.
    std::vector<std::size_t> perLevel(kMaxDepth + 2, 0);
    // A counting sort. For levels {1, 2, 1} the counts go to perLevel[2] = 2 and perLevel[3] = 1,
    // and the running sums make perLevel[l] the first slot of level l: 0 for level 1 and 2 for
    // level 2. The result is byLevel = {0, 2, 1}. Counting one place higher is why the array has
    // kMaxDepth + 2 entries.
    for (std::size_t l : level) ++perLevel[l + 1];
    for (std::size_t l = 1; l < perLevel.size(); ++l) perLevel[l] += perLevel[l - 1];
    std::vector<std::size_t> byLevel(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) byLevel[perLevel[level[i]]++] = i;
    for (std::size_t i : byLevel)
        if (parentOf[i] != kNoParent) order[i]->GetTransform().SetParent(&order[parentOf[i]]->GetTransform(), false);
    // Runs last, when findObject can reach each entry, so a reference may point to an object
    // further down in the file.
    ctx.RunFixups();
    return order;
}

}  // namespace engine
