/*
 * Describes the six record classes of a save once, in the tables returned by Members, and derives
 * their metadata from these and the fixed names. Info turns a table into the form used for writing
 * and comparing records, and Declared keeps copies without a library id. In the other direction,
 * Identify maps names found in a stream to a GameDataClass, and UntypedMembers builds on that to
 * supply member types. The name and metadata arrays are indexed by GameDataClass, so their order
 * must follow the enum.
 */
#include "persistence/codec/GameDataSchema.h"

#include <array>
#include <stdexcept>

namespace {

// One row of a member table. `refers` matters only for SystemClass and Class members; the other
// rows carry GameData there as a filler.
struct MemberLayout {
    const char* name;
    NrbfBinaryType binaryType;
    NrbfPrimitive primitive;
    // For reference members: which record class the member holds (a list, or the array of one).
    GameDataClass refers;
    bool array;
};

constexpr MemberLayout Int32Member(const char* name)
{
    return {name, NrbfBinaryType::Primitive, NrbfPrimitive::Int32, GameDataClass::GameData, false};
}

// Row order is the order of the values in the stream, which the fast decoder's ClassRecord reads
// by position, so a row must not be moved or inserted on one side alone. The tables are built on
// first use and live until the program ends, so the reference can be kept.
const std::vector<MemberLayout>& Members(GameDataClass type)
{
    static const std::vector<MemberLayout> gameData = {
        Int32Member("Cash"),
        Int32Member("selectedMainItemIndex"),
        Int32Member("equipped_Skin_Index"),
        {"Item_Container", NrbfBinaryType::SystemClass, NrbfPrimitive::None, GameDataClass::ContainerList, false},
        {"hands_Data", NrbfBinaryType::Class, NrbfPrimitive::None, GameDataClass::Hands_Data, true},
        Int32Member("currentHandIndex"),
        Int32Member("selectedHandIndex"),
        Int32Member("lastBuyHand"),
        {"currentHandValue", NrbfBinaryType::Primitive, NrbfPrimitive::Single, GameDataClass::GameData, false},
        {"All_GiftUnlocked", NrbfBinaryType::Primitive, NrbfPrimitive::Boolean, GameDataClass::GameData, false},
    };
    static const std::vector<MemberLayout> container = {
        {"item_Name", NrbfBinaryType::String, NrbfPrimitive::None, GameDataClass::GameData, false},
        Int32Member("selectedSkinItemIndex"),
        {"item_Detail", NrbfBinaryType::SystemClass, NrbfPrimitive::None, GameDataClass::DetailList, false},
    };
    static const std::vector<MemberLayout> detail = {
        {"Is_Item_Unlocked", NrbfBinaryType::Primitive, NrbfPrimitive::Boolean, GameDataClass::GameData, false},
        Int32Member("Item_Price"),
    };
    static const std::vector<MemberLayout> hands = {
        {"isHandUnlocked", NrbfBinaryType::Primitive, NrbfPrimitive::Boolean, GameDataClass::GameData, false},
    };
    static const std::vector<MemberLayout> containerList = {
        {"_items", NrbfBinaryType::Class, NrbfPrimitive::None, GameDataClass::Item_Container, true},
        Int32Member("_size"),
        Int32Member("_version"),
    };
    static const std::vector<MemberLayout> detailList = {
        {"_items", NrbfBinaryType::Class, NrbfPrimitive::None, GameDataClass::Item_Detail, true},
        Int32Member("_size"),
        Int32Member("_version"),
    };
    switch (type) {
    case GameDataClass::GameData: return gameData;
    case GameDataClass::Item_Container: return container;
    case GameDataClass::Item_Detail: return detail;
    case GameDataClass::Hands_Data: return hands;
    case GameDataClass::ContainerList: return containerList;
    case GameDataClass::DetailList: return detailList;
    }
    return gameData;
}

// Strips spaces only, not tabs, and returns a view into the argument's storage.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string_view SimpleName(std::string_view assemblyName)
{
    return Trim(assemblyName.substr(0, assemblyName.find(',')));
}

}  // namespace

const std::string& GameDataSchema::LibraryName()
{
    static const std::string name = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    return name;
}

// The list names embed the full LibraryName. The fast decoder compares them byte for byte and so
// takes lists of exactly this version, while Identify looks at the library's simple name only.
const std::string& GameDataSchema::ClassName(GameDataClass type)
{
    static const std::array<std::string, 6> names = {
        "GameData",
        "Item_Container",
        "Item_Detail",
        "Hands_Data",
        "System.Collections.Generic.List`1[[Item_Container, " + LibraryName() + "]]",
        "System.Collections.Generic.List`1[[Item_Detail, " + LibraryName() + "]]",
    };
    return names[static_cast<std::size_t>(type)];
}

// Expects one of the two lists; any value but ContainerList gives Item_Detail.
GameDataClass GameDataSchema::ElementOf(GameDataClass list)
{
    return list == GameDataClass::ContainerList ? GameDataClass::Item_Container : GameDataClass::Item_Detail;
}

// Throws for GameData and the two lists, since no member in the tables is an array of them.
const std::string& GameDataSchema::ArrayName(GameDataClass element)
{
    static const std::string container = "Item_Container[]";
    static const std::string detail = "Item_Detail[]";
    static const std::string hands = "Hands_Data[]";
    switch (element) {
    case GameDataClass::Item_Container: return container;
    case GameDataClass::Item_Detail: return detail;
    case GameDataClass::Hands_Data: return hands;
    default: throw std::logic_error("the game's records have no array of " + ClassName(element));
    }
}

NrbfClassInfo GameDataSchema::Info(GameDataClass type, std::int32_t libraryId)
{
    NrbfClassInfo info;
    info.name = ClassName(type);
    // Lists come from the runtime's library, so they get 0 here, while their `_items` member still
    // carries the game's id below.
    info.libraryId = IsList(type) ? 0 : libraryId;
    for (const MemberLayout& layout : Members(type)) {
        info.memberNames.emplace_back(layout.name);
        NrbfMemberType member;
        member.binaryType = layout.binaryType;
        member.primitive = layout.primitive;
        // A SystemClass member is described by its class name alone; a Class member also needs the
        // id of the library that holds it.
        if (layout.binaryType == NrbfBinaryType::SystemClass) member.className = ClassName(layout.refers);
        if (layout.binaryType == NrbfBinaryType::Class) {
            member.className = ArrayName(layout.refers);
            member.libraryId = libraryId;
        }
        info.memberTypes.push_back(std::move(member));
    }
    return info;
}

const NrbfClassInfo& GameDataSchema::Declared(GameDataClass type)
{
    static const std::array<NrbfClassInfo, 6> infos = {
        Info(GameDataClass::GameData, 0),   Info(GameDataClass::Item_Container, 0), Info(GameDataClass::Item_Detail, 0),
        Info(GameDataClass::Hands_Data, 0), Info(GameDataClass::ContainerList, 0),  Info(GameDataClass::DetailList, 0),
    };
    return infos[static_cast<std::size_t>(type)];
}

bool GameDataSchema::IsGameLibrary(std::string_view libraryName)
{
    return SimpleName(libraryName) == kLibrarySimpleName;
}

bool GameDataSchema::IsSystemLibrary(std::string_view libraryName)
{
    return libraryName.empty() || SimpleName(libraryName) == "mscorlib";
}

// `type` is written only when the result is true. The game's library can match the four plain
// classes only; a list must come from the system library and name the game's library inside its
// brackets.
bool GameDataSchema::Identify(const std::string& className, const std::string& libraryName, GameDataClass& type)
{
    if (IsGameLibrary(libraryName)) {
        for (GameDataClass candidate : {GameDataClass::GameData, GameDataClass::Item_Container,
                                        GameDataClass::Item_Detail, GameDataClass::Hands_Data}) {
            if (className == ClassName(candidate)) {
                type = candidate;
                return true;
            }
        }
        return false;
    }
    if (!IsSystemLibrary(libraryName)) return false;
    constexpr std::string_view prefix = "System.Collections.Generic.List`1[[";
    constexpr std::string_view suffix = "]]";
    std::string_view name = className;
    // The size test comes first so that prefix and suffix cannot overlap and the subtraction
    // further down cannot wrap around.
    if (name.size() < prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix)
        return false;
    // For the list of details this leaves "Item_Detail, Assembly-CSharp, Version=...". The first
    // comma parts the element name from its library, and the spaces around both are trimmed before
    // comparing.
    name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::size_t comma = name.find(',');
    if (comma == std::string_view::npos || !IsGameLibrary(name.substr(comma + 1))) return false;
    const std::string_view element = Trim(name.substr(0, comma));
    if (element == ClassName(GameDataClass::Item_Container)) {
        type = GameDataClass::ContainerList;
        return true;
    }
    if (element == ClassName(GameDataClass::Item_Detail)) {
        type = GameDataClass::DetailList;
        return true;
    }
    return false;
}

// The types follow the order of `memberNames`, not of the schema, so that each one lines up with
// its name. An unknown name gives false with `memberTypes` perhaps partly filled, so its content
// counts only on true.
bool GameDataSchema::UntypedMembers(const std::string& className, const std::string& libraryName,
                                    const std::vector<std::string>& memberNames,
                                    std::vector<NrbfMemberType>& memberTypes)
{
    GameDataClass type{};
    if (!Identify(className, libraryName, type)) return false;
    const auto& layouts = Members(type);
    memberTypes.clear();
    for (const std::string& name : memberNames) {
        const MemberLayout* match = nullptr;
        for (const MemberLayout& layout : layouts)
            if (name == layout.name) match = &layout;
        if (!match) return false;
        NrbfMemberType member;
        // Reference members are read as whatever record stands there; the decoder checks its kind.
        member.binaryType = match->binaryType == NrbfBinaryType::Primitive ? NrbfBinaryType::Primitive
                            : match->binaryType == NrbfBinaryType::String  ? NrbfBinaryType::String
                                                                           : NrbfBinaryType::Object;
        member.primitive = match->primitive;
        memberTypes.push_back(std::move(member));
    }
    return true;
}
