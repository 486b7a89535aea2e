// Named save-game records for tests and benchmarks, built by the same list operations as the
// scenarios of interop/NrbfPeer.cs, so that both sides hold the same graph.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "persistence/GameData.h"

class GameDataScenarios {
public:
    static const std::vector<std::string>& Names();
    // Throws std::invalid_argument for an unknown name.
    static std::shared_ptr<GameData> Build(const std::string& name);
};
