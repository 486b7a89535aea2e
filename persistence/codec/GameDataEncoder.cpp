/*
 * Writes the graph breadth first: a record's members are written in place, while the objects it
 * refers to are queued and get their own records later. IdOf hands out the numbers, Reference
 * queues an object the first time it is met, and ClassRecord describes a class in full once and
 * points back to that description afterwards. The order of calls decides both the byte layout and
 * the ids, so moving a write or a lookup changes the stream.
 */
#include "persistence/codec/GameDataEncoder.h"

#include <array>

// Looking up A, B, A and then a new C gives 1, 2, 1 and 4: the second look at A uses up number 3
// though A keeps its id. Looking up A twice in a row uses up nothing, thanks to the test against
// previous_.
std::int32_t GameDataEncoder::IdOf(Kind kind, const void* object, bool& isNew)
{
    const Key key{kind, object};
    if (key == previous_) {
        isNew = false;
        return previousId_;
    }
    ++counter_;
    auto [it, inserted] = ids_.try_emplace(key, counter_);
    isNew = inserted;
    previous_ = key;
    previousId_ = it->second;
    return it->second;
}

// A null returns before IdOf, so it uses no number and leaves previous_ alone. Queueing new
// objects only is what gives an object a single record however often it is referred to.
void GameDataEncoder::Reference(Kind kind, const void* object)
{
    if (!object) {
        out_.Null();
        return;
    }
    bool isNew = false;
    const std::int32_t id = IdOf(kind, object, isNew);
    if (isNew) queue_.push_back({kind, object});
    out_.MemberReference(id);
}

// A string is written in full where it first appears, never queued. Identity is the address, so
// two separate strings with equal text are both written out.
void GameDataEncoder::StringValue(const std::shared_ptr<std::string>& text)
{
    if (!text) {
        out_.Null();
        return;
    }
    bool isNew = false;
    const std::int32_t id = IdOf(Kind::String, text.get(), isNew);
    if (isNew)
        out_.String(id, *text);
    else
        out_.MemberReference(id);
}

// If the first Item_Detail has id 9, its record carries the member names and types, and a later
// one with id 10 is written as ClassWithId(10, 9).
void GameDataEncoder::ClassRecord(GameDataClass type, std::int32_t id)
{
    auto [it, first] = metadata_.try_emplace(type, id);
    if (first)
        out_.ClassWithMembersAndTypes(id, GameDataSchema::Info(type, libraryId_));
    else
        out_.ClassWithId(id, it->second);
}

std::vector<std::uint8_t> GameDataEncoder::Encode(const GameData& data)
{
    bool isNew = false;
    const std::int32_t rootId = IdOf(Kind::GameData, &data, isNew);
    out_.Header(rootId);
    // The library is declared when the root's class first needs it, right after the header.
    static const char libraryToken = 0;
    // The token's address gives the library a key of its own in the shared numbering. The root has
    // just taken 1, so the library gets 2.
    libraryId_ = IdOf(Kind::Library, &libraryToken, isNew);
    out_.Library(libraryId_, GameDataSchema::LibraryName());
    queue_.push_back({Kind::GameData, &data});
    // With both present, the container list gets 3 and the hands array 4 while the root is
    // written; the list's item array then gets 5 when the list's turn comes.
    while (!queue_.empty()) {
        const Pending next = queue_.front();
        queue_.pop_front();
        // Reads the map directly because IdOf could use up a number here and shift the ids that
        // follow. The entry exists, since an object is given its id before it is queued.
        const std::int32_t id = ids_.at({next.kind, next.object});
        switch (next.kind) {
        case Kind::GameData: WriteGameData(*static_cast<const GameData*>(next.object), id); break;
        case Kind::ContainerList:
            WriteList(*static_cast<const Item_ContainerList*>(next.object), GameDataClass::ContainerList,
                      Kind::ContainerArray, id);
            break;
        case Kind::DetailList:
            WriteList(*static_cast<const DotNetList<Item_Detail>*>(next.object), GameDataClass::DetailList,
                      Kind::DetailArray, id);
            break;
        case Kind::ContainerArray:
            WriteArray(*static_cast<const DotNetArray<Item_Container>*>(next.object), GameDataClass::Item_Container,
                       Kind::Container, id);
            break;
        case Kind::DetailArray:
            WriteArray(*static_cast<const DotNetArray<Item_Detail>*>(next.object), GameDataClass::Item_Detail,
                       Kind::Detail, id);
            break;
        case Kind::HandsArray:
            WriteArray(*static_cast<const DotNetArray<Hands_Data>*>(next.object), GameDataClass::Hands_Data,
                       Kind::Hands, id);
            break;
        case Kind::Container: WriteContainer(*static_cast<const Item_Container*>(next.object), id); break;
        case Kind::Detail: WriteDetail(*static_cast<const Item_Detail*>(next.object), id); break;
        case Kind::Hands: WriteHands(*static_cast<const Hands_Data*>(next.object), id); break;
        case Kind::String:
        case Kind::Library: break;  // written inline, never queued
        }
    }
    out_.MessageEnd();
    return out_.Take();
}

// Values are written without names, so their order must agree with the member order in the schema.
void GameDataEncoder::WriteGameData(const GameData& data, std::int32_t id)
{
    ClassRecord(GameDataClass::GameData, id);
    out_.Int32(data.Cash);
    out_.Int32(data.selectedMainItemIndex);
    out_.Int32(data.equipped_Skin_Index);
    Reference(Kind::ContainerList, data.Item_Container.get());
    Reference(Kind::HandsArray, data.hands_Data.get());
    out_.Int32(data.currentHandIndex);
    out_.Int32(data.selectedHandIndex);
    out_.Int32(data.lastBuyHand);
    out_.Single(data.currentHandValue);
    out_.Boolean(data.All_GiftUnlocked);
}

// The whole backing array is referenced, including slots beyond Count().
template <class T>
void GameDataEncoder::WriteList(const DotNetList<T>& list, GameDataClass type, Kind arrayKind, std::int32_t id)
{
    ClassRecord(type, id);
    Reference(arrayKind, list.Items().get());
    out_.Int32(list.Count());
    out_.Int32(list.Version());
}

template <class T>
void GameDataEncoder::WriteArray(const DotNetArray<T>& array, GameDataClass element, Kind elementKind, std::int32_t id)
{
    NrbfMemberType elementType;
    elementType.binaryType = NrbfBinaryType::Class;
    elementType.className = GameDataSchema::ClassName(element);
    elementType.libraryId = libraryId_;
    const std::array<std::int32_t, 1> lengths{array.Length()};
    out_.BinaryArray(id, NrbfArrayType::Single, lengths, {}, elementType);
    // The empty slots between two filled ones, and after the last, are written as one run each.
    std::int32_t next = 0;
    // Relies on Filled() giving ascending indexes. For length 8 with slots 0 and 3 filled, the
    // runs are 0, 2 and, after the loop, 4.
    for (const auto& slot : array.Filled()) {
        out_.Nulls(slot.index - next);
        Reference(elementKind, slot.item.get());
        next = slot.index + 1;
    }
    out_.Nulls(array.Length() - next);
}

// The name takes its id before the detail list does, so swapping these lines would renumber the
// stream as well as reorder it.
void GameDataEncoder::WriteContainer(const Item_Container& container, std::int32_t id)
{
    ClassRecord(GameDataClass::Item_Container, id);
    StringValue(container.item_Name);
    out_.Int32(container.selectedSkinItemIndex);
    Reference(Kind::DetailList, container.item_Detail.get());
}

void GameDataEncoder::WriteDetail(const Item_Detail& detail, std::int32_t id)
{
    ClassRecord(GameDataClass::Item_Detail, id);
    out_.Boolean(detail.Is_Item_Unlocked);
    out_.Int32(detail.Item_Price);
}

void GameDataEncoder::WriteHands(const Hands_Data& hands, std::int32_t id)
{
    ClassRecord(GameDataClass::Hands_Data, id);
    out_.Boolean(hands.isHandUnlocked);
}
