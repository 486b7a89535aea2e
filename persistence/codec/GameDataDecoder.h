// Maps a stream's object graph onto the saved game's records, checking every class, member and
// value against what the records declare, and keeping nulls and shared objects as they were read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "persistence/GameData.h"
#include "persistence/codec/GameDataSchema.h"
#include "persistence/codec/NrbfGraph.h"

class GameDataDecoder {
public:
    // Where a value sits in the record ("GameData.Item_Container._items[2].item_Name"), kept as a
    // chain of parts and spelled out only for an error message.
    struct Where {
        const Where* parent = nullptr;
        const char* member = nullptr;  // nullptr: an element, numbered by `index`
        std::size_t index = 0;
        std::string Text() const;
    };

    explicit GameDataDecoder(const NrbfGraph& graph) : graph_(graph) {}

    // nullptr when the root is not the game's GameData; throws NrbfError when it is but something
    // in its graph does not fit the records.
    std::shared_ptr<GameData> Decode();

private:
    // The members of a record object in declaration order, after checking that the object is an
    // instance of `type` with exactly the declared members.
    // GameData has the most members of the record classes.
    using MemberValues = std::array<const NrbfValue*, 10>;
    MemberValues Members(const NrbfObject& object, GameDataClass type);
    // Whether a member declared as `declared` can hold the record's member of type `wanted`.
    bool Fits(const NrbfMemberType& declared, const NrbfMemberType& wanted) const;
    const NrbfObject* Target(const NrbfValue& value, const Where& where);
    const NrbfObject& Instance(const NrbfValue& value, GameDataClass type, const Where& where);
    bool IsInstance(const NrbfObject& object, GameDataClass type) const;

    std::int32_t Int32(const NrbfValue& value, const Where& where);
    float Single(const NrbfValue& value, const Where& where);
    bool Boolean(const NrbfValue& value, const Where& where);
    std::shared_ptr<std::string> String(const NrbfValue& value, const Where& where);

    template <class T>
    std::shared_ptr<DotNetList<T>> List(const NrbfValue& value, GameDataClass type, const Where& where);
    template <class T>
    std::shared_ptr<DotNetArray<T>> Array(const NrbfValue& value, GameDataClass element, const Where& where);
    template <class T>
    std::shared_ptr<T> Element(const NrbfValue& value, const Where& where);

    std::shared_ptr<Item_Container> Container(const NrbfObject& object, const Where& where);
    std::shared_ptr<Item_Detail> Detail(const NrbfObject& object, const Where& where);
    std::shared_ptr<Hands_Data> Hands(const NrbfObject& object, const Where& where);

    template <class T>
    using Memo = std::unordered_map<std::int64_t, std::shared_ptr<T>>;
    template <class T>
    Memo<T>& MemoOf();

    const NrbfGraph& graph_;
    Memo<std::string> strings_;
    Memo<Item_ContainerList> containerLists_;
    Memo<DotNetList<Item_Detail>> detailLists_;
    Memo<DotNetArray<Item_Container>> containerArrays_;
    Memo<DotNetArray<Item_Detail>> detailArrays_;
    Memo<DotNetArray<Hands_Data>> handArrays_;
    Memo<Item_Container> containers_;
    Memo<Item_Detail> details_;
    Memo<Hands_Data> hands_;
};
