/*
 * Checks a content folder without playing it and returns the faults found as lines of text, an
 * empty list meaning none. Validate loads the prefabs, then builds each scene file into a scene of
 * its own and runs the checks on the built objects, on the raw JSON, or on both. Raw JSON is
 * needed where event calls name their targets by id; built objects are needed where the contents
 * of placed prefabs count. The checks share one `problems` list and append to it, so a fault in
 * one file does not hide those in the next. Errors written to the runtime's log are added last.
 */
#include "app/ContentValidator.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "ads/AddIds.h"
#include "app/CharacterChecks.h"
#include "app/HeistContentChecks.h"
#include "engine/core/Runtime.h"
#include "engine/io/JsonFile.h"
#include "engine/io/QuoteInput.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "frontend/ScreenChecks.h"
#include "gameplay/ActivityManager.h"
#include "gameplay/DropFigures.h"
#include "gameplay/FirgureManager.h"
#include "gameplay/IInteract.h"
#include "gameplay/Pickables.h"
#include "gameplay/EnvironmentLoader.h"
#include "persistence/DefaultData.h"
#include "player/Controller.h"

namespace {
// Looks in the folder itself, not below it, and gives an empty list when the folder is missing.
// The result is sorted because directory order is unspecified and the problems should come out in
// the same order each time. A file named just ".scene.json" has no name before the ending and is
// left out.
std::vector<std::filesystem::path> FilesEndingWith(const std::filesystem::path& dir, const std::string& ending) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        auto name = e.path().filename().string();
        // Folders and FIFOs with such a name are listed too: reading them names what is wrong.
        if (name.size() > ending.size() && name.ends_with(ending)) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Every prefab file below `dir`, its folders included.
std::vector<std::filesystem::path> PrefabFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    const std::string ending = ".prefab.json";
    // The error_code forms report a failure in `ec` instead of throwing. The loop tests `ec`
    // first, so a failed step ends the walk with the files found up to then.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        auto name = it->path().filename().string();
        // Unlike FilesEndingWith, only regular files count here, so a folder whose name has this
        // ending is walked but not listed as a prefab.
        if (it->is_regular_file() && name.size() > ending.size() && name.ends_with(ending)) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// What the game relies on in authored data beyond what the loader checks.
void CheckInvariants(const std::string& file, const std::vector<engine::GameObject*>& objects, std::vector<std::string>& problems) {
    for (engine::GameObject* go : objects) {
        // The empty test has to come first, since front() on an empty list is undefined. Only the
        // first slot must be filled; an empty slot further back is accepted.
        for (Controller* c : go->GetComponents<Controller>())
            if (c->startingWeapons.empty() || !c->startingWeapons.front())
                problems.push_back(file + ": object " + engine::QuoteInput(go->Name()) + ": Controller needs at least one starting tool");
        for (ActivityManager* m : go->GetComponents<ActivityManager>())
            for (std::size_t i = 0; i < m->activityData.size(); ++i)
                if (!m->activityData[i].activity)
                    problems.push_back(file + ": object " + engine::QuoteInput(go->Name()) + ": activityData[" + std::to_string(i) +
                                       "] has no activity");
    }
}

// What the heist data of one scene file relies on: a locked door has its key, every puzzle piece
// has a drop point with its key (and back), and every task can be finished by the progress the
// scene's interactables and event calls can send. Read from the file itself, since the calls name
// their targets by id.
void CheckHeistData(const std::string& file, const nlohmann::json& doc, const std::vector<engine::GameObject*>& built,
                    const std::filesystem::path& prefabDir, std::vector<std::string>& problems) {
    // Without an objects array there is nothing to compare. The later uses of doc["objects"] rely
    // on this, because indexing a const JSON object by an absent key is undefined.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return;
    // Stands for "as often as needed". The difference of two ints stays below 2^32, so this
    // exceeds any task's need, and it is small enough that adding to it cannot overflow a long
    // long.
    constexpr long long kUnbounded = 1LL << 40;
    std::vector<nlohmann::json> calls;
    // Gathers, at any depth, the objects that have both a target and an operation, including a
    // call nested in another. The lambda receives itself as `self` because it cannot name itself
    // while being defined. Later code indexes c["target"] directly, relying on the test made here.
    auto collect = [&](auto&& self, const nlohmann::json& j) -> void {
        if (j.is_array()) {
            for (auto& e : j) self(self, e);
        } else if (j.is_object()) {
            if (j.contains("target") && j.contains("operation")) calls.push_back(j);
            for (auto& [key, value] : j.items()) self(self, value);
        }
    };
    collect(collect, doc["objects"]);
    // The calls inside the prefabs the file places (and those they place) can send progress too.
    std::set<std::string> prefabsSeen;
    // Follows prefab references from object lists into the prefab files and adds the calls found
    // there to `calls`.
    auto collectPrefabs = [&](auto&& self, const nlohmann::json& objects) -> void {
        if (!objects.is_array()) return;
        for (auto& o : objects) {
            if (!o.is_object() || !o.contains("prefab") || !o["prefab"].is_string()) continue;
            const std::string name = o["prefab"].get<std::string>();
            // A prefab placed several times is read once. This also ends the recursion when
            // prefabs refer to each other in a circle.
            if (!prefabsSeen.insert(name).second) continue;
            try {
                const auto prefab = engine::SceneLoader::ReadFile(prefabDir / (name + ".prefab.json"));
                if (prefab.is_object() && prefab.contains("objects")) {
                    collect(collect, prefab["objects"]);
                    self(self, prefab["objects"]);
                }
            } catch (const std::exception&) {
                // A prefab that cannot be read is reported where it is loaded.
            }
        }
    };
    collectPrefabs(collectPrefabs, doc["objects"]);
    // Falls back to the id as JSON text when the object has no name, so that a message can still
    // point at it.
    auto nameOf = [](const nlohmann::json& o) {
        return engine::QuoteInput(o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : o.value("id", nlohmann::json()).dump());
    };
    std::map<int, long long> capacity;  // progress id -> how many messages it can get
    std::map<int, std::vector<std::string>> pieces, points;
    bool manager = false;
    for (auto& c : calls)
        if (c.value("operation", "") == "receiveMsgfromTask" && c.contains("arg") && c["arg"].is_number_integer())
            capacity[c["arg"].get<int>()] = kUnbounded;  // an event may fire any number of times
    // What the interactables can send, from the built scene: the contents of placed prefabs count.
    std::vector<const engine::GameObject*> all;
    std::set<const engine::GameObject*> seen;
    // Visits an object and its descendants. `seen` makes an object count once even if it is both
    // in the list and reached through its parent; counting it twice would overstate what it can
    // send.
    auto walk = [&](auto&& self, const engine::GameObject& go) -> void {
        if (!seen.insert(&go).second) return;
        all.push_back(&go);
        for (engine::Transform* child : go.GetTransform().Children()) self(self, child->GetGameObject());
    };
    for (engine::GameObject* go : built) walk(walk, *go);
    for (const engine::GameObject* go : all) {
        for (IInteract* i : go->GetComponents<IInteract>()) {
            // An interactable that is not a Pickables is taken to report once. A reusable pickable
            // is unbounded, a Figures counts 2 and another pickable 1.
            long long sends = 1;
            if (auto* p = dynamic_cast<const Pickables*>(i)) sends = p->Reusable ? kUnbounded : dynamic_cast<const Figures*>(p) ? 2 : 1;  // a piece: pick-up and placement
            // A new id starts at 0, so two plain pickables with TaskID 4 give a capacity of 2. The
            // min keeps an id that is already unbounded from growing further.
            capacity[i->TaskID] = std::min(kUnbounded, capacity[i->TaskID] + sends);
            if (auto* f = dynamic_cast<const Figures*>(i)) pieces[f->KeyID].push_back(engine::QuoteInput(go->Name()));
            if (auto* d = dynamic_cast<const DropFigures*>(i)) points[d->KeyID].push_back(engine::QuoteInput(go->Name()));
        }
        if (go->GetComponent<FirgureManager>()) manager = true;
    }
    for (auto& o : doc["objects"]) {
        if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) continue;
        for (auto& comp : o["components"]) {
            if (!comp.is_object()) continue;
            const std::string type = comp.value("type", "");
            // A missing IsKeyFound counts as false, that is, as locked. Only doors written in this
            // file's own object list are looked at, not those inside prefabs.
            if (type == "Door" && !comp.value("IsKeyFound", false)) {
                // The door passes if one of the gathered calls targets this object's id with
                // Door's KeyFound. Whether that call can ever fire is not judged here.
                const bool keyed = std::any_of(calls.begin(), calls.end(), [&](const nlohmann::json& c) {
                    return c["target"] == o.value("id", nlohmann::json()) && c.value("component", "") == "Door" && c.value("operation", "") == "KeyFound";
                });
                if (!keyed) problems.push_back(file + ": object " + nameOf(o) + ": the door is locked and nothing calls its KeyFound, so it can never open");
            }
        }
    }
    // Pieces and drop points are matched by KeyID alone, in both directions. With pieces on keys 1
    // and 2 and a point on key 1 only, the pieces of key 2 are reported, one line for each object.
    for (auto& [key, names] : pieces)
        if (!points.count(key))
            for (auto& n : names) problems.push_back(file + ": object " + n + ": no DropFigures has KeyID " + std::to_string(key) + ", so the piece can never be placed");
    for (auto& [key, names] : points)
        if (!pieces.count(key))
            for (auto& n : names) problems.push_back(file + ": object " + n + ": no Figures has KeyID " + std::to_string(key) + ", so the drop point can never be used");
    if (!pieces.empty() && !manager) problems.push_back(file + ": the scene has puzzle pieces but no FirgureManager to hold the piece in hand");
    for (auto& o : doc["objects"]) {
        if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) continue;
        for (auto& comp : o["components"]) {
            if (!comp.is_object() || comp.value("type", "") != "TaskController" || !comp.contains("Tasks") || !comp["Tasks"].is_array()) continue;
            for (std::size_t i = 0; i < comp["Tasks"].size(); ++i) {
                auto& t = comp["Tasks"][i];
                if (!t.is_object()) continue;
                // The steps still to do: a TotalCount of 5 with a CurrentCount of 2 needs 3. The
                // widening comes before the subtraction, so extreme values cannot overflow an int.
                const long long need = static_cast<long long>(t.value("TotalCount", 0)) - t.value("CurrentCount", 0);
                // A set, so that an id listed twice does not count its capacity twice.
                std::set<int> ids;
                if (t.contains("TaskID") && t["TaskID"].is_array())
                    for (auto& v : t["TaskID"])
                        if (v.is_number_integer()) ids.insert(v.get<int>());
                long long can = 0;
                // Adds up what the task's ids can receive. With capacities 2 and 1 the sum is 3,
                // which covers a need of 3 but not of 4. Each task is judged alone: an id shared
                // by two tasks counts in full for both.
                for (int id : ids) can = std::min(kUnbounded, can + (capacity.count(id) ? capacity[id] : 0));
                if (need > 0 && can < need)
                    problems.push_back(file + ": object " + nameOf(o) + ": Tasks[" + std::to_string(i) + "] needs " + std::to_string(need) +
                                       " steps but the scene can send only " + std::to_string(can) + " for its ids");
            }
        }
    }
}

// Objects of the file that an event hides (SetActive false): a grille a tool takes off.
std::set<std::string> ObjectsHiddenByTheLevel(const nlohmann::json& doc) {
    std::set<std::string> out;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return out;
    // Calls refer to objects by id but the result holds names, so this map comes first. An object
    // without a name is listed under its id.
    std::map<std::string, std::string> names;
    for (auto& o : doc["objects"])
        if (o.is_object() && o.contains("id") && o["id"].is_string()) names[o["id"].get<std::string>()] = o.value("name", o["id"].get<std::string>());
    auto scan = [&](auto&& self, const nlohmann::json& j) -> void {
        if (j.is_array()) {
            for (auto& e : j) self(self, e);
        } else if (j.is_object()) {
            // Only a literal false hides an object; a number 0 is a different JSON type and does
            // not compare equal. Unlike the door search below, this scan covers the whole object
            // list, pickables included.
            if (j.value("operation", "") == "SetActive" && j.contains("arg") && j["arg"] == false && j.contains("target") && j["target"].is_string()) {
                auto it = names.find(j["target"].get<std::string>());
                if (it != names.end()) out.insert(it->second);
            }
            for (auto& [key, value] : j.items()) self(self, value);
        }
    };
    scan(scan, doc["objects"]);
    return out;
}

// Locked doors of the file whose KeyFound an event other than a key's pick-up calls (a puzzle's
// last piece, a trigger): their opening cannot be judged from where things stand.
std::set<std::string> DoorsOpenedByTheLevel(const nlohmann::json& doc) {
    std::set<std::string> out;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return out;
    std::map<std::string, std::string> names;
    for (auto& o : doc["objects"])
        if (o.is_object() && o.contains("id") && o["id"].is_string()) names[o["id"].get<std::string>()] = o.value("name", o["id"].get<std::string>());
    auto scan = [&](auto&& self, const nlohmann::json& j) -> void {
        if (j.is_array()) {
            for (auto& e : j) self(self, e);
        } else if (j.is_object()) {
            if (j.value("operation", "") == "KeyFound" && j.contains("target") && j["target"].is_string()) {
                // A target that is no object of this file is passed over, since there is no name
                // to return for it.
                auto it = names.find(j["target"].get<std::string>());
                if (it != names.end()) out.insert(it->second);
            }
            for (auto& [key, value] : j.items()) self(self, value);
        }
    };
    for (auto& o : doc["objects"]) {
        if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) continue;
        // A Pickables component is skipped with all it contains. A door whose KeyFound is called
        // only from a key's pick-up is therefore not returned, while the same call in another
        // component type returns it.
        for (auto& comp : o["components"])
            if (comp.is_object() && comp.value("type", "") != "Pickables") scan(scan, comp);
    }
    return out;
}

// Checks that the starting record has tools, skins and hands, and that its stored indices point
// into those lists. If the file does not load, that is the one problem reported, as there is no
// record to look into.
void CheckDefaultRecord(const std::filesystem::path& contentDir, std::vector<std::string>& problems) {
    const auto file = (contentDir / "resources" / "DefaultData.json").string();
    std::shared_ptr<DefaultData> d;
    try {
        d = DefaultData::LoadFile(file);
    } catch (const std::exception& e) {
        problems.push_back(e.what());
        return;
    }
    const GameData& g = *d->Default;
    auto bad = [&](const std::string& what) { problems.push_back(file + ": " + what); };
    // A missing list counts as length 0, so the index checks below need no null test. No index is
    // valid for an empty list, so an empty record is reported both for the lack of tools and for
    // its index.
    const int tools = g.Item_Container ? g.Item_Container->Count() : 0;
    const int hands = g.hands_Data ? static_cast<int>(g.hands_Data->size()) : 0;
    if (tools == 0) bad("the record needs at least one tool");
    if (g.selectedMainItemIndex < 0 || g.selectedMainItemIndex >= tools) bad("selectedMainItemIndex is not a tool index");
    for (int i = 0; i < tools; ++i) {
        auto& tool = g.Item_Container->at(i);
        if (!tool || !tool->item_Detail || tool->item_Detail->Count() == 0) {
            bad("Item_Container[" + std::to_string(i) + "] needs at least one skin");
            // The skin index cannot be checked without a skin list, and going on would dereference
            // a null tool or detail.
            continue;
        }
        if (tool->selectedSkinItemIndex < 0 || tool->selectedSkinItemIndex >= tool->item_Detail->Count())
            bad("Item_Container[" + std::to_string(i) + "].selectedSkinItemIndex is not a skin index");
    }
    if (hands == 0) bad("the record needs at least one hand");
    if (g.selectedHandIndex < 0 || g.selectedHandIndex >= hands) bad("selectedHandIndex is not a hand index");
    if (g.lastBuyHand < 0 || g.lastBuyHand >= hands) bad("lastBuyHand is not a hand index");
    // The current hand is only required to be valid while All_GiftUnlocked is false; once it is
    // set, any value is accepted here.
    if (!g.All_GiftUnlocked && (g.currentHandIndex < 0 || g.currentHandIndex >= hands)) bad("currentHandIndex is not a hand index");
}

template <class T>
bool AnyHas(const std::vector<engine::GameObject*>& objects) {
    // Looks at the listed objects themselves and does not walk down to their children.
    return std::any_of(objects.begin(), objects.end(), [](engine::GameObject* go) { return go->GetComponent<T>() != nullptr; });
}

}  // namespace

std::vector<std::string> ContentValidator::Validate(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    engine::RuntimeOptions ro;
    ro.contentDir = contentDir;
    // One runtime serves the whole validation. Its log collects the errors raised along the way,
    // which are read at the very end, so it has to outlive all the loading below.
    engine::Runtime runtime(ro);
    auto& sm = runtime.Scenes();
    auto scenes = FilesEndingWith(contentDir / "scenes", ".scene.json");
    if (scenes.empty()) problems.push_back((contentDir / "scenes").string() + ": no scenes");
    for (auto& p : PrefabFiles(contentDir / "prefabs")) {
        // Prefabs in folders are named by their path below prefabs/ ("kit/Sofa").
        auto name = std::filesystem::relative(p, contentDir / "prefabs").generic_string();
        // Cuts the ending off the relative path: "kit/Sofa.prefab.json" loses its last 12
        // characters and becomes "kit/Sofa". generic_string above gives forward slashes on every
        // platform, so the names do not depend on where this runs.
        name = name.substr(0, name.size() - std::string(".prefab.json").size());
        try {
            sm.LoadPrefabOrThrow(name);
        } catch (const engine::SceneError& e) {
            problems.push_back(e.what());
        }
    }
    // Scenes that bring in the player rig, and whether the rig scene has the player's controller.
    std::vector<std::string> loaders;
    // Stays empty when the rig scene has no file or failed to build. Its controller is then not
    // judged, since the missing file or failed build is reported separately.
    std::optional<bool> rigHasController;
    const std::string rigScene = EnvironmentLoader::kControllerScene;
    for (auto& p : scenes) {
        try {
            // Each file gets a fresh staging scene that lives only for this block. The object
            // pointers from Build are used inside the block and not kept; only file names and a
            // flag leave it.
            engine::Scene staging(p.stem().string(), -1, false);
            const auto doc = engine::SceneLoader::ReadFile(p);
            // A scene that cannot be read or built throws here and skips its remaining checks,
            // because they work on the built objects. The loop then goes on with the next file.
            auto objects = engine::SceneLoader::Build(doc, p.string(), staging,
                                                      [&sm](const std::string& n) { return &sm.LoadPrefabOrThrow(n); });
            CheckInvariants(p.string(), objects, problems);
            CharacterChecks::Check(p.string(), objects, problems);
            ScreenChecks::CheckFile(p.string(), doc, objects, problems);
            CheckHeistData(p.string(), doc, objects, contentDir / "prefabs", problems);
            HeistContentChecks::Check(p.string(), objects, DoorsOpenedByTheLevel(doc), ObjectsHiddenByTheLevel(doc), problems);
            if (AnyHas<EnvironmentLoader>(objects)) loaders.push_back(p.string());
            if (p.filename().string() == rigScene + ".scene.json") rigHasController = AnyHas<Controller>(objects);
        } catch (const engine::SceneError& e) {
            problems.push_back(e.what());
        }
    }
    // Done after all scenes are built, because the rig scene may sort after a scene that loads it,
    // and its result would not be known yet.
    for (auto& file : loaders) {
        std::error_code ec;
        if (!std::filesystem::exists(sm.ScenePath(rigScene), ec))
            problems.push_back(file + ": its EnvironmentLoader adds the scene '" + rigScene + "', which has no file");
        else if (rigHasController && !*rigHasController)
            problems.push_back(file + ": its EnvironmentLoader adds the scene '" + rigScene + "', which has no Controller for the player");
    }
    CheckDefaultRecord(contentDir, problems);
    // Every file of config/ is JSON that parses; the built-in ad settings are read as the game
    // reads them (what is wrong is logged, and collected below).
    if (std::error_code ec; std::filesystem::is_directory(contentDir / "config", ec)) {
        std::vector<std::filesystem::path> configs;
        for (auto& e : std::filesystem::recursive_directory_iterator(contentDir / "config", ec))
            if (e.path().extension() == ".json") configs.push_back(e.path());
        std::sort(configs.begin(), configs.end());
        for (auto& p : configs) {
            try {
                engine::JsonFile::Read(p);
            } catch (const std::exception& e) {
                problems.push_back(e.what());
                // A file that does not parse is reported once and not handed on to AddIds.
                continue;
            }
            if (p.filename() == "AddIds.json") AddIds::LoadFrom(p);
        }
    }
    ScreenChecks::CheckLevelTable(contentDir, sm.BuildScenes(), problems);
    // The opposite direction to the loop over files: a name in the build list needs a scene file,
    // or the entry could not be loaded.
    for (auto& name : sm.BuildScenes()) {
        std::error_code ec;
        if (!std::filesystem::exists(sm.ScenePath(name), ec))
            problems.push_back((contentDir / "scenes" / "build.json").string() + ": scene " + engine::QuoteInput(name) + " has no file");
    }
    // Must stay last, so that errors logged by any earlier step are included. Entries of other
    // levels are left out and do not make validation fail.
    for (auto& e : runtime.GetLog().Entries())
        if (e.level == engine::LogLevel::Error) problems.push_back(e.message);
    return problems;
}
