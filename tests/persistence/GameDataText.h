// A canonical text of a save-game record for comparing graphs: every value, every list's count,
// change counter and item array, and which objects are shared (the first visit of an object is
// numbered "#", later ones point back with "@"). interop/NrbfPeer.cs prints the same text.
#pragma once

#include <string>

#include "persistence/GameData.h"

class GameDataText {
public:
    static std::string Of(const GameData& data);
};
