/*
 * Collects the components of a built level and reports what would keep a player from completing
 * it. Check first gathers every object under the given ones, then sorts their components into
 * lists, and the later checks compare those lists with each other. Wiring, tags and piece counts
 * are checked on all objects, hidden ones included. The walk through the level comes last, because
 * LevelReach needs the spawn and the ray's reach found before it, and it uses active objects only.
 * Problems are appended to the caller's list, and a scene without a TaskController adds none.
 */
#include "app/HeistContentChecks.h"

#include <algorithm>
#include <map>

#include "app/LevelReach.h"
#include "engine/core/GameObject.h"
#include "engine/io/QuoteInput.h"
#include "engine/physics/Collider.h"
#include "gameplay/Activity.h"
#include "gameplay/DropFigures.h"
#include "gameplay/FirgureManager.h"
#include "gameplay/Fixtures.h"
#include "gameplay/IInteract.h"
#include "gameplay/Pickables.h"
#include "gameplay/Player_Detection.h"
#include "gameplay/TaskController.h"
#include "gameplay/TriggerEvent.h"

namespace {

using engine::GameObject;

// An object counts as active only if it and all its ancestors are switched on, so a hidden parent
// hides everything under it.
bool Active(const GameObject& go) {
    for (const engine::Transform* t = &go.GetTransform(); t; t = t->Parent())
        if (!t->GetGameObject().ActiveSelf()) return false;
    return true;
}

std::string Named(const GameObject& go) { return "object " + engine::QuoteInput(go.Name()); }

std::string NameOf(const IInteract& i) { return i.ItemName.empty() ? i.GetGameObject().Name() : i.ItemName; }

}  // namespace

void HeistContentChecks::Check(const std::string& file, const std::vector<GameObject*>& objects, const std::set<std::string>& levelOpened,
                               const std::set<std::string>& levelHidden, std::vector<std::string>& problems) {
    auto report = [&](const std::string& what) { problems.push_back(file + ": " + what); };
    // The objects of the file and everything under them: what the prefabs it places hold.
    // Objects the level shows later (by an event) count for what the level holds; only those in
    // place from the start are walked to.
    std::vector<GameObject*> live, all;
    std::set<const GameObject*> seen;
    // The lambda takes itself as its first argument so that it can recurse. The `seen` set keeps
    // an object that is both listed by the caller and found under another from being counted
    // twice, which would double its pieces and its reports.
    auto add = [&](auto&& self, GameObject& go) -> void {
        if (!seen.insert(&go).second) return;
        all.push_back(&go);
        if (Active(go)) live.push_back(&go);
        for (engine::Transform* child : go.GetTransform().Children()) self(self, child->GetGameObject());
    };
    for (GameObject* go : objects) add(add, *go);

    std::vector<const Player_Detection*> detections;
    std::vector<const TaskController*> lists;
    std::vector<const Pickables*> carryables;
    std::vector<const Figures*> pieces;
    std::vector<const DropFigures*> points;
    std::vector<const ThingSetter*> bags;
    std::vector<const FirgureManager*> managers;
    const Activity* mission = nullptr;
    for (GameObject* go : all) {
        for (auto* d : go->GetComponents<Player_Detection>()) detections.push_back(d);
        for (auto* l : go->GetComponents<TaskController>()) lists.push_back(l);
        for (auto* p : go->GetComponents<Pickables>()) {
            carryables.push_back(p);
            // A Figures piece goes into both lists: it is carried like other loot, and it also
            // counts towards the puzzle below.
            if (auto* f = dynamic_cast<const Figures*>(p)) pieces.push_back(f);
        }
        for (auto* p : go->GetComponents<DropFigures>()) points.push_back(p);
        for (auto* b : go->GetComponents<ThingSetter>()) bags.push_back(b);
        for (auto* m : go->GetComponents<FirgureManager>()) managers.push_back(m);
        // The first Activity with a spawn becomes the mission; one without playerPos is passed
        // over, so the spawn can be read without a null test further down.
        if (auto* a = go->GetComponent<Activity>(); a && !mission && a->playerPos) mission = a;
    }
    // Only a level (a scene with a task list) is played through the detection ray.
    if (lists.empty()) return;

    for (auto* l : lists)
        if (l->OnEndTask.GetPersistentEventCount() == 0)
            report(Named(l->GetGameObject()) + ": OnEndTask is not bound, so finishing the tasks completes nothing");
    if (detections.empty()) report("the level has tasks but no Player_Detection, so nothing in it can be used");
    for (auto* d : detections)
        if ((d->DetectLayer & (1 << IInteract::kInteractableLayer)) == 0)
            report(Named(d->GetGameObject()) + ": DetectLayer lacks layer 30, where interactables put themselves, so nothing can be detected");

    for (auto* p : carryables)
        if (p->GetGameObject().GetComponents<engine::Collider>().empty())
            report(Named(p->GetGameObject()) + ": " + NameOf(*p) + " has no collider, so the detection ray can never find it");
    for (auto* b : bags) {
        const bool fits = std::any_of(carryables.begin(), carryables.end(), [&](const Pickables* p) {
            // One carryable whose tag equals one of the bag's tags is enough. A bag with an empty
            // tag list fits nothing and is reported with "none".
            return std::find(b->tags.begin(), b->tags.end(), p->GetGameObject().Tag()) != b->tags.end();
        });
        if (!fits) {
            std::string tags;
            for (auto& t : b->tags) tags += (tags.empty() ? "" : ", ") + engine::QuoteInput(t);
            report(Named(b->GetGameObject()) + ": no loot carries its tags (" + (tags.empty() ? std::string("none") : tags) +
                   "), so nothing can be bagged");
        }
    }
    // The third placed piece fires OnAllPieceSet: a puzzle of fewer placeable pieces never does.
    int placeable = 0;
    for (auto* f : pieces)
        placeable += std::any_of(points.begin(), points.end(), [&](const DropFigures* d) { return d->KeyID == f->KeyID; });
    // A piece counts if some drop point shares its KeyID, and the total is capped by the number of
    // points. Pieces with KeyID 1, 1 and 2 and points 1 and 2 give placeable 3 but steps 2, which
    // is below the three needed and is reported where OnAllPieceSet is bound.
    const int steps = std::min<int>(placeable, static_cast<int>(points.size()));
    for (auto* m : managers)
        if (m->OnAllPieceSet.GetPersistentEventCount() > 0 && steps < FirgureManager::kPiecesToFinish)
            report(Named(m->GetGameObject()) + ": OnAllPieceSet needs " + std::to_string(FirgureManager::kPiecesToFinish) +
                   " placed pieces but the level has only " + std::to_string(steps) + " piece(s) with a drop point");

    // Without a spawn there is nowhere to walk from, so the reach checks are left out.
    if (!mission) return;
    const float reach = detections.empty() ? 5.0f : detections.front()->Distance;
    LevelReach walk(live, mission->playerPos->Position(), reach, levelOpened, levelHidden);
    // Without a floor under the spawn nothing is reachable, and the loop below would report every
    // active carryable; the one real cause is reported instead.
    if (!walk.HasStart()) {
        report(Named(mission->GetGameObject()) + ": the spawn " + engine::QuoteInput(mission->playerPos->GetGameObject().Name()) +
               " does not stand over a floor");
        return;
    }
    // Maps a key's object to the doors still shut after the walk that its click event would
    // unlock. Doors the walk managed to open are not in it.
    std::map<const GameObject*, std::vector<const Door*>> unlocks;
    for (const Door* d : walk.ShutDoors()) {
        for (auto* p : carryables)
            for (auto& call : p->OnClickEvents.persistentCalls)
                if (call.operation == "KeyFound" && call.target.Get() == &d->GetGameObject()) unlocks[&p->GetGameObject()].push_back(d);
    }
    for (auto* p : carryables) {
        const GameObject& go = p->GetGameObject();
        if (!Active(go) || walk.CanReach(go)) continue;
        // An unreachable key gets this more exact message instead of the general one, and it names
        // the first of its doors only.
        if (auto it = unlocks.find(&go); it != unlocks.end()) {
            report(Named(go) + ": the key to " + engine::QuoteInput(it->second.front()->GetGameObject().Name()) +
                   " cannot be reached from the spawn (it lies behind the door it unlocks), so the door never opens");
            continue;
        }
        report(Named(go) + ": " + NameOf(*p) + " cannot be reached from the spawn (outside the walls, out of the ray's reach of " +
               std::to_string(static_cast<int>(reach)) + " m, or behind a door that never opens)");
    }
}
