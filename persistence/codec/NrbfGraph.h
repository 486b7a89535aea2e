// The object graph of one binary-formatter stream as read, before it is mapped onto the game's
// records: classes with their member values, strings and arrays, keyed by object id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "persistence/codec/NrbfFormat.h"

// The declared type of a member or of an array's elements.
struct NrbfMemberType {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::None;  // Primitive and PrimitiveArray
    std::string className;                          // SystemClass and Class
    std::int32_t libraryId = 0;                     // Class
};

// A class's name and members, shared by every instance that refers to it.
struct NrbfClassInfo {
    std::string name;
    std::int32_t libraryId = 0;  // 0: a class of the runtime's own library
    std::vector<std::string> memberNames;
    std::vector<NrbfMemberType> memberTypes;
};

// One member value or array element. In an array, one Null value stands for a run of empty slots.
struct NrbfValue {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    NrbfPrimitive primitive = NrbfPrimitive::None;
    std::int32_t slots = 1;   // Null: how many slots in a row are empty (1 outside arrays)
    std::uint64_t bits = 0;   // little-endian payload, zero-extended; a Char holds its code point
    std::int64_t target = 0;  // key of the referenced object
    std::size_t offset = 0;

    std::int32_t AsInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
};

struct NrbfObject {
    enum class Kind : std::uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    std::int32_t id = 0;
    std::size_t offset = 0;
    NrbfRecordType record = NrbfRecordType::ClassWithMembersAndTypes;

    std::shared_ptr<const NrbfClassInfo> classInfo;  // Class
    // Class members, or the elements of a non-primitive array with each run of empty slots as one
    // Null value, so an array costs what its records cost however long it is.
    std::vector<NrbfValue> values;
    std::string text;                                // String (UTF-8)

    NrbfArrayType arrayType = NrbfArrayType::Single;  // Array
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds;
    NrbfMemberType elementType;
    std::int64_t elementCount = 0;  // slots of the array; primitive arrays keep only this
};

class NrbfGraph {
public:
    std::int32_t rootId = 0;
    std::unordered_map<std::int32_t, std::string> libraries;
    // Objects with a positive id are keyed by it; nested objects without one get keys above the
    // 32-bit range, which no reference in a stream can name.
    std::unordered_map<std::int64_t, NrbfObject> objects;

    const NrbfObject* Find(std::int64_t key) const
    {
        auto found = objects.find(key);
        return found == objects.end() ? nullptr : &found->second;
    }
    // The library's name, or "" for the runtime's own classes (library id 0) and unknown ids.
    const std::string& LibraryName(std::int32_t id) const
    {
        static const std::string none;
        auto found = libraries.find(id);
        return found == libraries.end() ? none : found->second;
    }
};
