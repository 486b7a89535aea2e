/*
 * Writes one object graph as a save stream in the layout that the variant's switches ask for.
 * Collect first walks the graph and gives each reachable object an id; only then can the library
 * ids be derived and the header be written. Emit then writes the records in collection order, in
 * reverse, or nested in each other. ClassRecord, Value and the primitive helpers apply the
 * switches, so Emit lists the members in the same way for every variant. The ids, emitted objects
 * and class layouts are shared state, which ties a Writer to a single Write call.
 */
#include "tests/persistence/NrbfVariantWriter.h"

#include <array>
#include <bit>
#include <map>
#include <set>
#include <string>

#include "persistence/codec/GameDataSchema.h"
#include "persistence/codec/NrbfWriter.h"

namespace {

// Tells which type a Node's untyped pointer has. Collect and Emit cast by it, so the kind passed
// along with an object must match its type.
enum class Kind {
    GameData,
    ContainerList,
    DetailList,
    ContainerArray,
    DetailArray,
    HandsArray,
    Container,
    Detail,
    Hands,
    String
};

struct Node {
    Kind kind;
    const void* object;
    bool operator<(const Node& other) const
    {
        // std::less gives unrelated pointers a total order, which the built-in operator does not
        // promise. With the kind in the key, objects of different kinds at one address stay apart.
        return kind != other.kind ? kind < other.kind : std::less<const void*>()(object, other.object);
    }
};

class Writer {
public:
    Writer(const GameData& data, const NrbfVariant& variant) : data_(data), v_(variant) {}

    std::vector<std::uint8_t> Write()
    {
        Collect({Kind::GameData, &data_});
        // Without an id from the variant the library takes the next number of the series: firstId
        // 10, idStep 5 and four objects give ids 10 to 25 and library 30. This needs the full
        // order_, so Collect runs first.
        libraryId_ =
            v_.libraryId != 0 ? v_.libraryId : v_.firstId + v_.idStep * static_cast<std::int32_t>(order_.size());
        mscorlibId_ = libraryId_ + 1;
        out_.Header(ids_.at({Kind::GameData, &data_}));
        out_.Library(libraryId_, GameDataSchema::LibraryName());
        if (v_.mscorlibLists)
            out_.Library(mscorlibId_, "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089");
        if (v_.inlineObjects) {
            Emit({Kind::GameData, &data_});
            // Arrays cannot be nested, so they follow as records of their own.
            while (!arrays_.empty()) {
                // A copy, because the erase removes the element and Emit may queue more arrays: a
                // container array brings in the detail arrays of the lists nested in it.
                const Node array = arrays_.front();
                arrays_.erase(arrays_.begin());
                Emit(array);
            }
        } else if (v_.rootLast) {
            // The root was collected first, so the reverse order writes it last and its references
            // point back to records already written.
            for (auto it = order_.rbegin(); it != order_.rend(); ++it) Emit(*it);
        } else {
            for (const Node& node : order_) Emit(node);
        }
        out_.MessageEnd();
        return out_.Take();
    }

private:
    template <class T>
    void Child(Kind kind, const T* object)
    {
        if (object) Collect({kind, object});
    }

    void Collect(const Node& node)
    {
        if (ids_.count(node)) return;
        // order_.size() is the node's index only until the push_back. Registering the node before
        // its children ends the walk at shared objects and cycles.
        ids_.emplace(node, v_.firstId + v_.idStep * static_cast<std::int32_t>(order_.size()));
        order_.push_back(node);
        switch (node.kind) {
        case Kind::GameData: {
            const auto& g = *static_cast<const GameData*>(node.object);
            Child(Kind::ContainerList, g.Item_Container.get());
            Child(Kind::HandsArray, g.hands_Data.get());
            break;
        }
        case Kind::ContainerList:
            Child(Kind::ContainerArray, static_cast<const Item_ContainerList*>(node.object)->Items().get());
            break;
        case Kind::DetailList:
            Child(Kind::DetailArray, static_cast<const DotNetList<Item_Detail>*>(node.object)->Items().get());
            break;
        case Kind::ContainerArray:
            for (const auto& item : *static_cast<const DotNetArray<Item_Container>*>(node.object))
                Child(Kind::Container, item.get());
            break;
        case Kind::DetailArray:
            for (const auto& item : *static_cast<const DotNetArray<Item_Detail>*>(node.object))
                Child(Kind::Detail, item.get());
            break;
        case Kind::HandsArray:
            for (const auto& item : *static_cast<const DotNetArray<Hands_Data>*>(node.object))
                Child(Kind::Hands, item.get());
            break;
        case Kind::Container: {
            const auto& c = *static_cast<const Item_Container*>(node.object);
            Child(Kind::String, c.item_Name.get());
            Child(Kind::DetailList, c.item_Detail.get());
            break;
        }
        default: break;
        }
    }

    void ClassRecord(GameDataClass type, std::int32_t id)
    {
        // The first record written for a class carries its layout, and later ones name that
        // object's id. This is settled here and not in Collect, because the writing order differs
        // between variants and a layout must come before its use.
        auto [it, first] = metadata_.try_emplace(type, id);
        if (!first) {
            out_.ClassWithId(id, it->second);
            return;
        }
        NrbfClassInfo info = GameDataSchema::Info(type, libraryId_);
        // Lists move to the second library. Member types marked as system classes become library
        // classes with that id, so that the declarations agree with the list records.
        if (v_.mscorlibLists) {
            if (GameDataSchema::IsList(type)) info.libraryId = mscorlibId_;
            for (auto& member : info.memberTypes) {
                if (member.binaryType != NrbfBinaryType::SystemClass) continue;
                member.binaryType = NrbfBinaryType::Class;
                member.libraryId = mscorlibId_;
            }
        }
        // Coming after the step above, this replaces its member types too, while the library id
        // set for a list stays.
        if (v_.objectDeclared)
            for (auto& member : info.memberTypes) member = NrbfMemberType{};
        if (v_.untyped)
            out_.ClassWithMembers(id, info);
        else
            out_.ClassWithMembersAndTypes(id, info);
    }

    // A primitive in a member declared as Object needs a record that names its type. An untyped
    // class record declares nothing, so there the bare value is written even if objectDeclared is
    // set.
    bool Boxed() const { return v_.objectDeclared && !v_.untyped; }
    void Int32(std::int32_t value)
    {
        if (Boxed())
            out_.MemberPrimitiveTyped(NrbfPrimitive::Int32, static_cast<std::uint32_t>(value));
        else
            out_.Int32(value);
    }
    void Boolean(bool value)
    {
        if (Boxed())
            out_.MemberPrimitiveTyped(NrbfPrimitive::Boolean, value ? 1 : 0);
        else
            out_.Boolean(value);
    }
    void Single(float value)
    {
        if (Boxed())
            out_.MemberPrimitiveTyped(NrbfPrimitive::Single, std::bit_cast<std::uint32_t>(value));
        else
            out_.Single(value);
    }

    template <class T>
    void Value(Kind kind, const T* object)
    {
        if (!object) {
            out_.Null();
            return;
        }
        const Node node{kind, object};
        const bool array = kind == Kind::ContainerArray || kind == Kind::DetailArray || kind == Kind::HandsArray;
        // Only the first meeting nests an object. From the moment its own writing starts it is in
        // emitted_ and gets a reference, which also ends cycles.
        if (v_.inlineObjects && !array && !emitted_.count(node)) {
            Emit(node);
            return;
        }
        // An array shared by two members can be queued twice before it is written; Emit returns at
        // once for the second entry.
        if (v_.inlineObjects && array && !emitted_.count(node)) arrays_.push_back(node);
        // Throws std::out_of_range for a node that Collect did not reach, so Collect and Emit have
        // to follow the same members.
        out_.MemberReference(ids_.at(node));
    }

    template <class T>
    void Elements(const DotNetArray<T>& array, Kind kind, GameDataClass element, std::int32_t id)
    {
        NrbfMemberType type;
        type.binaryType = NrbfBinaryType::Class;
        type.className = GameDataSchema::ClassName(element);
        type.libraryId = libraryId_;
        const std::array<std::int32_t, 1> lengths{static_cast<std::int32_t>(array.size())};
        out_.BinaryArray(id, NrbfArrayType::Single, lengths, {}, type);
        std::int32_t nulls = 0;
        // With singleNulls a run of 3 becomes three records and the count drops to 0; otherwise
        // one call covers the run. This also runs with no null pending, so the array depends on
        // Nulls(0) adding no record.
        const auto flush = [&] {
            for (; v_.singleNulls && nulls > 0; --nulls) out_.Null();
            out_.Nulls(nulls);
            nulls = 0;
        };
        for (const auto& item : array) {
            if (!item) {
                ++nulls;
                continue;
            }
            flush();
            Value(kind, item.get());
        }
        // Empty slots at the end have no item after them to trigger the flush, and without this
        // call the array would fall short of its declared length.
        flush();
    }

    void Emit(const Node& node)
    {
        if (!emitted_.insert(node).second) return;
        const std::int32_t id = ids_.at(node);
        switch (node.kind) {
        case Kind::GameData: {
            const auto& g = *static_cast<const GameData*>(node.object);
            ClassRecord(GameDataClass::GameData, id);
            // Values carry no names, so they must follow the member order of the class layout.
            Int32(g.Cash);
            Int32(g.selectedMainItemIndex);
            Int32(g.equipped_Skin_Index);
            Value(Kind::ContainerList, g.Item_Container.get());
            Value(Kind::HandsArray, g.hands_Data.get());
            Int32(g.currentHandIndex);
            Int32(g.selectedHandIndex);
            Int32(g.lastBuyHand);
            Single(g.currentHandValue);
            Boolean(g.All_GiftUnlocked);
            break;
        }
        case Kind::ContainerList: {
            const auto& list = *static_cast<const Item_ContainerList*>(node.object);
            ClassRecord(GameDataClass::ContainerList, id);
            Value(Kind::ContainerArray, list.Items().get());
            Int32(list.Count());
            Int32(list.Version());
            break;
        }
        case Kind::DetailList: {
            const auto& list = *static_cast<const DotNetList<Item_Detail>*>(node.object);
            ClassRecord(GameDataClass::DetailList, id);
            Value(Kind::DetailArray, list.Items().get());
            Int32(list.Count());
            Int32(list.Version());
            break;
        }
        case Kind::ContainerArray:
            Elements(*static_cast<const DotNetArray<Item_Container>*>(node.object), Kind::Container,
                     GameDataClass::Item_Container, id);
            break;
        case Kind::DetailArray:
            Elements(*static_cast<const DotNetArray<Item_Detail>*>(node.object), Kind::Detail,
                     GameDataClass::Item_Detail, id);
            break;
        case Kind::HandsArray:
            Elements(*static_cast<const DotNetArray<Hands_Data>*>(node.object), Kind::Hands, GameDataClass::Hands_Data,
                     id);
            break;
        case Kind::Container: {
            const auto& c = *static_cast<const Item_Container*>(node.object);
            ClassRecord(GameDataClass::Item_Container, id);
            Value(Kind::String, c.item_Name.get());
            Int32(c.selectedSkinItemIndex);
            Value(Kind::DetailList, c.item_Detail.get());
            break;
        }
        case Kind::Detail: {
            const auto& d = *static_cast<const Item_Detail*>(node.object);
            ClassRecord(GameDataClass::Item_Detail, id);
            Boolean(d.Is_Item_Unlocked);
            Int32(d.Item_Price);
            break;
        }
        case Kind::Hands:
            ClassRecord(GameDataClass::Hands_Data, id);
            Boolean(static_cast<const Hands_Data*>(node.object)->isHandUnlocked);
            break;
        case Kind::String: out_.String(id, *static_cast<const std::string*>(node.object)); break;
        }
    }

    const GameData& data_;
    const NrbfVariant& v_;
    NrbfWriter out_;
    std::vector<Node> order_;
    std::map<Node, std::int32_t> ids_;
    std::map<GameDataClass, std::int32_t> metadata_;
    std::set<Node> emitted_;
    std::vector<Node> arrays_;
    std::int32_t libraryId_ = 0;
    std::int32_t mscorlibId_ = 0;
};

}  // namespace

std::vector<std::uint8_t> NrbfVariantWriter::Write(const GameData& data, const NrbfVariant& variant)
{
    return Writer(data, variant).Write();
}
