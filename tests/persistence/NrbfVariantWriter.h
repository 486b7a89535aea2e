// Writes a save-game record as streams that a writer other than the runtime's formatter could
// produce: other record order, other id numbering, nested records, records without member types,
// members declared as Object, other null records. The reader must take them all.
#pragma once

#include <cstdint>
#include <vector>

#include "persistence/GameData.h"

struct NrbfVariant {
    bool rootLast = false;        // every object's record before the records that refer to it
    bool inlineObjects = false;   // each class instance and string nested where first referred to
    bool untyped = false;         // class records without member types
    bool objectDeclared = false;  // every member declared as Object, primitives as typed records
    bool mscorlibLists = false;   // the lists as classes of a library named mscorlib
    bool singleNulls = false;     // every empty slot its own null record
    std::int32_t firstId = 1;
    std::int32_t idStep = 1;
    std::int32_t libraryId = 0;  // 0: the id after the last object's
};

class NrbfVariantWriter {
public:
    static std::vector<std::uint8_t> Write(const GameData& data, const NrbfVariant& variant);
};
