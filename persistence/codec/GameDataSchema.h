// How the saved game's records appear in the stream: the library and class names, and each class's
// members in declaration order with their types. The encoder writes from it; the decoder checks
// against it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/codec/NrbfGraph.h"

enum class GameDataClass : std::uint8_t {
    GameData,
    Item_Container,
    Item_Detail,
    Hands_Data,
    ContainerList,  // the generic list of Item_Container
    DetailList,     // the generic list of Item_Detail
};

class GameDataSchema {
public:
    // The library that holds the game's record types.
    static const std::string& LibraryName();
    static constexpr std::string_view kLibrarySimpleName = "Assembly-CSharp";

    static bool IsList(GameDataClass type)
    {
        return type == GameDataClass::ContainerList || type == GameDataClass::DetailList;
    }
    // The class as the stream names it; the lists carry their element type's qualified name.
    static const std::string& ClassName(GameDataClass type);
    // The element type of a list, and the class name of its item array ("Item_Container[]").
    static GameDataClass ElementOf(GameDataClass list);
    static const std::string& ArrayName(GameDataClass element);

    // Members in declaration order with their declared types; `libraryId` fills in the Class types.
    static NrbfClassInfo Info(GameDataClass type, std::int32_t libraryId);
    // The same with no library id, built once.
    static const NrbfClassInfo& Declared(GameDataClass type);

    // True when `className` in the library `libraryName` is one of the record classes above.
    static bool Identify(const std::string& className, const std::string& libraryName, GameDataClass& type);

    // True when the library name is the game's library (any version, culture or key token).
    static bool IsGameLibrary(std::string_view libraryName);
    // True for the runtime's own library: no library at all, or one named "mscorlib".
    static bool IsSystemLibrary(std::string_view libraryName);

    // Member types for a record class whose stream record carries none (see NrbfUntypedMembers).
    static bool UntypedMembers(const std::string& className, const std::string& libraryName,
                               const std::vector<std::string>& memberNames, std::vector<NrbfMemberType>& memberTypes);
};
