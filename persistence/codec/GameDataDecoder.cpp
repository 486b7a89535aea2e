/*
 * Turns a parsed object graph into the game's own record, checking names, types and counts against
 * the schema on the way. Decode starts at the root; Members lines up an object's values with the
 * schema, and List, Array and Element follow references down to the plain values. Finished objects
 * are remembered by object id, so two references to one object in the stream end as two pointers
 * to one object in memory. A Where is passed down each call to give errors their place. A root of
 * another kind yields nullptr, while a mismatch further down throws NrbfError.
 */
#include "persistence/codec/GameDataDecoder.h"

#include "engine/core/BitCast.h"

#include "persistence/codec/NrbfError.h"
#include "engine/io/QuoteInput.h"

namespace {

// Wording for error messages. The class name comes from the file, so it goes through QuoteInput
// before it is shown.
std::string ObjectKindName(const NrbfObject& object)
{
    switch (object.kind) {
    case NrbfObject::Kind::String: return "a string";
    case NrbfObject::Kind::Array: return "an array";
    case NrbfObject::Kind::Class: return "an instance of " + engine::QuoteInput(object.classInfo->name);
    }
    return "an object";
}

std::string ValueKindName(const NrbfValue& value)
{
    switch (value.kind) {
    case NrbfValue::Kind::Null: return "null";
    case NrbfValue::Kind::Primitive: return std::string("a ") + NrbfPrimitiveName(value.primitive);
    case NrbfValue::Kind::Reference: return "a reference";
    }
    return "a value";
}

}  // namespace

// These specializations pick the memo for a C++ type, which lets List, Array and Element be
// written once for all their types. A new element type needs its own memo and specialization,
// placed before the first use that would instantiate the template.
template <>
GameDataDecoder::Memo<Item_Container>& GameDataDecoder::MemoOf<Item_Container>()
{
    return containers_;
}
template <>
GameDataDecoder::Memo<Item_Detail>& GameDataDecoder::MemoOf<Item_Detail>()
{
    return details_;
}
template <>
GameDataDecoder::Memo<Hands_Data>& GameDataDecoder::MemoOf<Hands_Data>()
{
    return hands_;
}
template <>
GameDataDecoder::Memo<Item_ContainerList>& GameDataDecoder::MemoOf<Item_ContainerList>()
{
    return containerLists_;
}
template <>
GameDataDecoder::Memo<DotNetList<Item_Detail>>& GameDataDecoder::MemoOf<DotNetList<Item_Detail>>()
{
    return detailLists_;
}
template <>
GameDataDecoder::Memo<DotNetArray<Item_Container>>& GameDataDecoder::MemoOf<DotNetArray<Item_Container>>()
{
    return containerArrays_;
}
template <>
GameDataDecoder::Memo<DotNetArray<Item_Detail>>& GameDataDecoder::MemoOf<DotNetArray<Item_Detail>>()
{
    return detailArrays_;
}
template <>
GameDataDecoder::Memo<DotNetArray<Hands_Data>>& GameDataDecoder::MemoOf<DotNetArray<Hands_Data>>()
{
    return handArrays_;
}

// The kind is tested first because only a class instance has a classInfo to look at here. Class
// name and library are judged together, and `actual` counts only when Identify succeeds.
bool GameDataDecoder::IsInstance(const NrbfObject& object, GameDataClass type) const
{
    if (object.kind != NrbfObject::Kind::Class) return false;
    GameDataClass actual{};
    return GameDataSchema::Identify(object.classInfo->name, graph_.LibraryName(object.classInfo->libraryId), actual) &&
           actual == type;
}

// Builds the path from the outermost parent inwards, for example
// "GameData.Item_Container._items[2].item_Name". A null member marks an array slot, which is
// written as an index without a dot. Parents are plain pointers to Where objects in the calling
// functions, so a Where must not be kept after the call it was made for.
std::string GameDataDecoder::Where::Text() const
{
    std::string text = parent ? parent->Text() : std::string();
    if (member) {
        if (!text.empty()) text += '.';
        text += member;
    } else {
        text += '[';
        text += std::to_string(index);
        text += ']';
    }
    return text;
}

std::shared_ptr<GameData> GameDataDecoder::Decode()
{
    const NrbfObject* root = graph_.Find(graph_.rootId);
    if (!root || !IsInstance(*root, GameDataClass::GameData)) return nullptr;
    // The indexes below follow the schema's member order, not the stream's, so a change to the
    // order in GameDataSchema must be matched here. The same holds for the other callers of
    // Members.
    const auto members = Members(*root, GameDataClass::GameData);
    const Where at{nullptr, "GameData"};
    auto data = std::make_shared<GameData>();
    data->Cash = Int32(*members[0], {&at, "Cash"});
    data->selectedMainItemIndex = Int32(*members[1], {&at, "selectedMainItemIndex"});
    data->equipped_Skin_Index = Int32(*members[2], {&at, "equipped_Skin_Index"});
    data->Item_Container = List<Item_Container>(*members[3], GameDataClass::ContainerList, {&at, "Item_Container"});
    data->hands_Data = Array<Hands_Data>(*members[4], GameDataClass::Hands_Data, {&at, "hands_Data"});
    data->currentHandIndex = Int32(*members[5], {&at, "currentHandIndex"});
    data->selectedHandIndex = Int32(*members[6], {&at, "selectedHandIndex"});
    data->lastBuyHand = Int32(*members[7], {&at, "lastBuyHand"});
    data->currentHandValue = Single(*members[8], {&at, "currentHandValue"});
    data->All_GiftUnlocked = Boolean(*members[9], {&at, "All_GiftUnlocked"});
    return data;
}

// Compares the type a class record declares for a member with the type the schema wants. This
// looks at the declaration alone; the value itself is checked when it is read.
bool GameDataDecoder::Fits(const NrbfMemberType& declared, const NrbfMemberType& wanted) const
{
    switch (declared.binaryType) {
    case NrbfBinaryType::Object: return true;  // the value's own record says what it is, and is checked when it is used
    case NrbfBinaryType::Primitive:
        return wanted.binaryType == NrbfBinaryType::Primitive && declared.primitive == wanted.primitive;
    case NrbfBinaryType::String: return wanted.binaryType == NrbfBinaryType::String;
    case NrbfBinaryType::SystemClass:
    case NrbfBinaryType::Class: {
        const std::string library =
            declared.binaryType == NrbfBinaryType::Class ? graph_.LibraryName(declared.libraryId) : "";
        // Lists are compared by the GameDataClass their names identify, not by the spelling of the
        // names, and may be declared as either a system class or a library class.
        if (wanted.binaryType == NrbfBinaryType::SystemClass) {
            GameDataClass named{};
            GameDataClass list{};
            return GameDataSchema::Identify(declared.className, library, named) &&
                   GameDataSchema::Identify(wanted.className, "", list) && named == list;
        }
        // The game's own classes must match by exact name and come from a library that
        // IsGameLibrary accepts; one declared as a system class is refused.
        return wanted.binaryType == NrbfBinaryType::Class && declared.binaryType == NrbfBinaryType::Class &&
               declared.className == wanted.className && GameDataSchema::IsGameLibrary(library);
    }
    default: return false;
    }
}

// Returns pointers to the object's values in schema order, matched by name, so the stream may list
// members in another order. If Item_Price comes before Is_Item_Unlocked, the first value goes to
// slot 1 and the second to slot 0. The object must be a class instance. The pointers lead into the
// graph and are good only while it lives.
GameDataDecoder::MemberValues GameDataDecoder::Members(const NrbfObject& object, GameDataClass type)
{
    const NrbfClassInfo& expected = GameDataSchema::Declared(type);
    const NrbfClassInfo& actual = *object.classInfo;
    const auto className = [type] {
        return GameDataSchema::IsList(type) ? "List<" + GameDataSchema::ClassName(GameDataSchema::ElementOf(type)) + ">"
                                            : GameDataSchema::ClassName(type);
    };
    // Starts with null in each slot; null means "not seen yet" to both the duplicate and the
    // missing-member checks.
    MemberValues values{};
    const std::size_t count = expected.memberNames.size();
    for (std::size_t i = 0; i < actual.memberNames.size(); ++i) {
        std::size_t slot = 0;
        while (slot < count && expected.memberNames[slot] != actual.memberNames[i]) ++slot;
        // An unknown member is an error rather than skipped, so no data in the file is dropped
        // silently.
        if (slot == count)
            throw NrbfError(className() + " has a member " + engine::QuoteInput(actual.memberNames[i]) + " that the record does not have",
                            object.offset);
        if (values[slot])
            throw NrbfError(className() + " has the member " + engine::QuoteInput(actual.memberNames[i]) + " twice", object.offset);
        if (!Fits(actual.memberTypes[i], expected.memberTypes[slot])) {
            throw NrbfError(className() + "." + actual.memberNames[i] +
                                " is declared with a type other than the record's",
                            object.offset);
        }
        values[slot] = &object.values[i];
    }
    // With unknown and repeated names already refused, this last check means each slot holds
    // exactly one value, and callers can dereference them all without a test.
    for (std::size_t slot = 0; slot < count; ++slot) {
        if (!values[slot])
            throw NrbfError(className() + " lacks the member " + engine::QuoteInput(expected.memberNames[slot]), object.offset);
    }
    return values;
}

// Returns nullptr for a null value only. An id that the graph lacks throws, so callers can take
// nullptr to mean that the stream really stored a null.
const NrbfObject* GameDataDecoder::Target(const NrbfValue& value, const Where& where)
{
    if (value.kind == NrbfValue::Kind::Null) return nullptr;
    if (value.kind != NrbfValue::Kind::Reference)
        throw NrbfError(where.Text() + " holds " + ValueKindName(value) + " where an object belongs", value.offset);
    const NrbfObject* object = graph_.Find(value.target);
    if (!object)
        throw NrbfError(where.Text() + " refers to object id " + std::to_string(value.target) +
                            ", which the stream lacks",
                        value.offset);
    return object;
}

// The value must not be null, since the result of Target is dereferenced unchecked. List and
// Element return early on null for this reason.
const NrbfObject& GameDataDecoder::Instance(const NrbfValue& value, GameDataClass type, const Where& where)
{
    const NrbfObject* object = Target(value, where);
    if (!IsInstance(*object, type))
        throw NrbfError(where.Text() + " refers to " + ObjectKindName(*object) + " (object id " +
                            std::to_string(object->id) + ") where " + GameDataSchema::ClassName(type) + " belongs",
                        value.offset);
    return *object;
}

// The stored type must be exactly Int32; a narrower or wider integer is refused, not converted.
std::int32_t GameDataDecoder::Int32(const NrbfValue& value, const Where& where)
{
    if (value.kind != NrbfValue::Kind::Primitive || value.primitive != NrbfPrimitive::Int32)
        throw NrbfError(where.Text() + " holds " + ValueKindName(value) + " instead of an Int32", value.offset);
    return value.AsInt32();
}

float GameDataDecoder::Single(const NrbfValue& value, const Where& where)
{
    if (value.kind != NrbfValue::Kind::Primitive || value.primitive != NrbfPrimitive::Single)
        throw NrbfError(where.Text() + " holds " + ValueKindName(value) + " instead of a Single", value.offset);
    // The bits are the float's own pattern and must be reinterpreted: 0x3F800000 becomes 1.0,
    // where a numeric conversion would give 1065353216.
    return engine::BitCast<float>(static_cast<std::uint32_t>(value.bits));
}

bool GameDataDecoder::Boolean(const NrbfValue& value, const Where& where)
{
    if (value.kind != NrbfValue::Kind::Primitive || value.primitive != NrbfPrimitive::Boolean)
        throw NrbfError(where.Text() + " holds " + ValueKindName(value) + " instead of a Boolean", value.offset);
    return value.bits != 0;
}

// Null stays nullptr, distinct from a pointer to a string without characters. Members that refer
// to the same string id share one copy.
std::shared_ptr<std::string> GameDataDecoder::String(const NrbfValue& value, const Where& where)
{
    const NrbfObject* object = Target(value, where);
    if (!object) return nullptr;
    if (object->kind != NrbfObject::Kind::String)
        throw NrbfError(where.Text() + " refers to " + ObjectKindName(*object) + " where a string belongs",
                        value.offset);
    // operator[] adds an empty pointer for a new id, which the next line fills with a copy of the
    // text.
    auto& copy = strings_[value.target];
    if (!copy) copy = std::make_shared<std::string>(object->text);
    return copy;
}

// Rebuilds a list with its item array, count and change counter as stored. It enters the memo only
// once complete, which is enough because the record's types never lead back to themselves: lists
// hold containers, containers hold detail lists, and details hold plain values.
template <class T>
std::shared_ptr<DotNetList<T>> GameDataDecoder::List(const NrbfValue& value, GameDataClass type, const Where& where)
{
    if (value.kind == NrbfValue::Kind::Null) return nullptr;
    const NrbfObject& object = Instance(value, type, where);
    auto& memo = MemoOf<DotNetList<T>>();
    if (auto found = memo.find(value.target); found != memo.end()) return found->second;
    const auto members = Members(object, type);
    auto items = Array<T>(*members[0], GameDataSchema::ElementOf(type), {&where, "_items"});
    if (!items) throw NrbfError(where.Text() + " is a list without an item array", members[0]->offset);
    const std::int32_t size = Int32(*members[1], {&where, "_size"});
    const std::int32_t version = Int32(*members[2], {&where, "_version"});
    // DotNetList's constructor refuses such a count too, but testing here gives an NrbfError with
    // the path and offset. A count of 3 in an array of 4 is fine, since the rest is spare
    // capacity; 5 is not.
    if (size < 0 || static_cast<std::size_t>(size) > items->size())
        throw NrbfError(where.Text() + " counts " + std::to_string(size) + " elements in an item array of " +
                            std::to_string(items->size()),
                        members[1]->offset);
    auto list = std::make_shared<DotNetList<T>>(std::move(items), size, version);
    memo.emplace(value.target, list);
    return list;
}

// Two lists may refer to one item array, and the memo keeps it shared. The memo is asked before
// the type check because it holds only arrays that already passed that check for the same T.
template <class T>
std::shared_ptr<DotNetArray<T>> GameDataDecoder::Array(const NrbfValue& value, GameDataClass element,
                                                       const Where& where)
{
    const NrbfObject* object = Target(value, where);
    if (!object) return nullptr;
    auto& memo = MemoOf<DotNetArray<T>>();
    if (auto found = memo.find(value.target); found != memo.end()) return found->second;
    // Accepted is a one-dimensional array whose declared elements are the wanted class from the
    // game's library.
    const bool fits = object->kind == NrbfObject::Kind::Array && object->record == NrbfRecordType::BinaryArray &&
                      object->arrayType == NrbfArrayType::Single && object->lengths.size() == 1 &&
                      object->elementType.binaryType == NrbfBinaryType::Class &&
                      object->elementType.className == GameDataSchema::ClassName(element) &&
                      GameDataSchema::IsGameLibrary(graph_.LibraryName(object->elementType.libraryId));
    if (!fits)
        throw NrbfError(where.Text() + " refers to " + ObjectKindName(*object) + " (object id " +
                            std::to_string(object->id) + ") where an array of " + GameDataSchema::ClassName(element) +
                            " belongs",
                        value.offset);
    // Only the filled slots take memory; runs of empty slots are skipped over.
    auto array = std::make_shared<DotNetArray<T>>(static_cast<std::size_t>(object->elementCount));
    // Counts slots, not entries of `values`, as one null entry can stand for a run. A run of 3
    // nulls, an object, a run of 2 nulls and an object put the objects into slots 3 and 6.
    std::size_t index = 0;
    for (const NrbfValue& element : object->values) {
        if (element.kind == NrbfValue::Kind::Null) {
            index += static_cast<std::size_t>(element.slots);
            continue;
        }
        // Slots come in rising order, so Set appends each object at the back and moves nothing.
        array->Set(index, Element<T>(element, {&where, nullptr, index}));
        ++index;
    }
    memo.emplace(value.target, array);
    return array;
}

// Reads one array slot, building the object at its first reference and returning the same pointer
// for later ones. The type is checked before the memo is asked.
template <class T>
std::shared_ptr<T> GameDataDecoder::Element(const NrbfValue& value, const Where& where)
{
    if (value.kind == NrbfValue::Kind::Null) return nullptr;
    // Hands_Data stands for the T that neither line below matches, so another element type needs
    // its own line here and among the builders below.
    GameDataClass type = GameDataClass::Hands_Data;
    if constexpr (std::is_same_v<T, Item_Container>) type = GameDataClass::Item_Container;
    if constexpr (std::is_same_v<T, Item_Detail>) type = GameDataClass::Item_Detail;
    const NrbfObject& object = Instance(value, type, where);
    auto& memo = MemoOf<T>();
    if (auto found = memo.find(value.target); found != memo.end()) return found->second;
    std::shared_ptr<T> element;
    // `if constexpr` drops the builders for other types at compile time; with a plain `if`, their
    // results would not convert to shared_ptr<T>.
    if constexpr (std::is_same_v<T, Item_Container>) element = Container(object, where);
    if constexpr (std::is_same_v<T, Item_Detail>) element = Detail(object, where);
    if constexpr (std::is_same_v<T, Hands_Data>) element = Hands(object, where);
    memo.emplace(value.target, element);
    return element;
}

// The name and the detail list may each be null and stay so. Containers that refer to one detail
// list get the same list object.
std::shared_ptr<Item_Container> GameDataDecoder::Container(const NrbfObject& object, const Where& where)
{
    const auto members = Members(object, GameDataClass::Item_Container);
    auto container = std::make_shared<Item_Container>();
    container->item_Name = String(*members[0], {&where, "item_Name"});
    container->selectedSkinItemIndex = Int32(*members[1], {&where, "selectedSkinItemIndex"});
    container->item_Detail = List<Item_Detail>(*members[2], GameDataClass::DetailList, {&where, "item_Detail"});
    return container;
}

std::shared_ptr<Item_Detail> GameDataDecoder::Detail(const NrbfObject& object, const Where& where)
{
    const auto members = Members(object, GameDataClass::Item_Detail);
    auto detail = std::make_shared<Item_Detail>();
    detail->Is_Item_Unlocked = Boolean(*members[0], {&where, "Is_Item_Unlocked"});
    detail->Item_Price = Int32(*members[1], {&where, "Item_Price"});
    return detail;
}

// Even with one member to read, going through Members makes a missing, extra or repeated member an
// error.
std::shared_ptr<Hands_Data> GameDataDecoder::Hands(const NrbfObject& object, const Where& where)
{
    const auto members = Members(object, GameDataClass::Hands_Data);
    auto hands = std::make_shared<Hands_Data>();
    hands->isHandUnlocked = Boolean(*members[0], {&where, "isHandUnlocked"});
    return hands;
}
