// The checks `validate` makes on a built level (prefab contents included) so that it can be
// completed: the detection sees interactables, loot can be found, bagged and reached from the
// spawn, keys are not locked behind their own doors, and the task list ends the mission.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class HeistContentChecks {
public:
    // `levelOpened`: names of locked doors that an event of the level file (not a key) unlocks;
    // `levelHidden`: names of objects an event hides (a grille a tool takes off).
    static void Check(const std::string& file, const std::vector<engine::GameObject*>& objects, const std::set<std::string>& levelOpened,
                      const std::set<std::string>& levelHidden, std::vector<std::string>& problems);
};
