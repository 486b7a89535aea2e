// What the validator checks in cutscene timelines and the house owners' set-up, beyond what the
// loader checks (references that resolve, calls naming registered operations).
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class CharacterChecks {
public:
    // Timelines: known track kinds and modes, a target for animation and activation tracks, a
    // camera for each camera clip, clips that end after they start, keys and signals within time.
    // Owners: two waypoints or more, each on a floor collider of the scene; a view cone and range;
    // meter rates above zero. Joints: a connected body with a rigid body of its own.
    static void Check(const std::string& file, const std::vector<engine::GameObject*>& objects, std::vector<std::string>& problems);
};
