// What a player can get to in a built level, without running it: the surfaces walkable from the
// spawn (around solid colliders, up steps, through doors that are open or whose key can be taken
// first) and whether an object is within the detection ray's reach and sight from one of them.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
class Door;

class LevelReach {
public:
    // Player figures of the rig (content/scenes/Controller.scene.json).
    static constexpr float kEyeHeight = 1.68f;
    static constexpr float kRadius = 0.3f;   // kept from walls (a little under the capsule's 0.4)
    static constexpr float kHeight = 1.8f;
    static constexpr float kStep = 0.45f;    // highest step walked up
    static constexpr float kCell = 0.2f;

    // `objects`: every object of the level, prefab contents included.
    // Locked doors named in `levelOpened` open by the level's own events, whatever their keys;
    // objects named in `levelHidden` (and what is under them) are taken away by events, so they
    // stand in no one's way.
    LevelReach(const std::vector<engine::GameObject*>& objects, engine::Vector3 spawn, float reach, const std::set<std::string>& levelOpened,
               const std::set<std::string>& levelHidden);

    // Whether the detection ray can reach some part of `go`'s collider (or its position) from a
    // place the player can stand, with the doors the reachable keys open.
    bool CanReach(const engine::GameObject& go) const;
    // Doors that stay shut: locked, and opened only by keys that cannot be reached.
    const std::set<const Door*>& ShutDoors() const { return shut_; }
    // Whether the spawn stands on a surface at all.
    bool HasStart() const { return !reachable_.empty(); }

    // A collider's box as it stands (rotated ramps and stairs included), with the world box
    // around it for quick rejection.
    struct Box {
        engine::Vector3 min, max;
        glm::mat4 toLocal;    // world to the box's frame, where it spans -half..half
        engine::Vector3 half;
        const engine::GameObject* owner;
        bool blocksSight;  // static geometry (walls, furniture, shut doors); not interactables
    };

private:
    void Flood();
    bool Standable(int cx, int cz, float y) const;
    bool Sees(const engine::Vector3& eye, const engine::Vector3& target, const engine::GameObject& of) const;

    engine::Vector3 spawn_;
    float reach_;
    std::vector<Box> solids_;                     // always there
    std::map<const Door*, Box> doors_;            // the door leaves of locked doors
    std::map<const Door*, std::vector<const engine::GameObject*>> keys_;  // keys that unlock them
    std::set<const Door*> shut_;
    float minX_ = 0, minZ_ = 0;
    int nx_ = 0, nz_ = 0;
    // Cell index -> the heights of the reachable surfaces on it.
    std::map<int, std::vector<float>> reachable_;
};
