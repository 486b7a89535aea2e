// Writes a GameData graph as one binary-formatter stream, in the runtime formatter's own record
// order and id numbering, so that a record written by the game and by the runtime match byte for byte.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "persistence/GameData.h"
#include "persistence/codec/GameDataSchema.h"
#include "persistence/codec/NrbfWriter.h"

class GameDataEncoder {
public:
    // An encoder keeps the ids it handed out, so each one writes a single stream.
    std::vector<std::uint8_t> Encode(const GameData& data);

private:
    enum class Kind : std::uint8_t {
        GameData,
        ContainerList,
        DetailList,
        ContainerArray,
        DetailArray,
        HandsArray,
        Container,
        Detail,
        Hands,
        String,
        Library
    };
    using Key = std::pair<Kind, const void*>;
    struct Pending {
        Kind kind;
        const void* object;
    };

    // The formatter draws every id, library ids included, from one counter. Each lookup of an object
    // other than the one looked up last draws a number, even when the object already has an id:
    // that is why a repeated string leaves a gap in the numbering.
    std::int32_t IdOf(Kind kind, const void* object, bool& isNew);
    // Writes a reference to the object, queueing it for its own record if it is new.
    void Reference(Kind kind, const void* object);
    void StringValue(const std::shared_ptr<std::string>& text);
    void ClassRecord(GameDataClass type, std::int32_t id);

    void WriteGameData(const GameData& data, std::int32_t id);
    template <class T>
    void WriteList(const DotNetList<T>& list, GameDataClass type, Kind arrayKind, std::int32_t id);
    template <class T>
    void WriteArray(const DotNetArray<T>& array, GameDataClass element, Kind elementKind, std::int32_t id);
    void WriteContainer(const Item_Container& container, std::int32_t id);
    void WriteDetail(const Item_Detail& detail, std::int32_t id);
    void WriteHands(const Hands_Data& hands, std::int32_t id);

    NrbfWriter out_;
    std::int32_t counter_ = 0;
    Key previous_{Kind::Library, nullptr};
    std::int32_t previousId_ = 0;
    std::map<Key, std::int32_t> ids_;
    std::deque<Pending> queue_;
    // The id of the first object of each class, whose record carries the metadata the others reuse.
    std::map<GameDataClass, std::int32_t> metadata_;
    std::int32_t libraryId_ = 0;
};
