// Appends binary-formatter records to a byte buffer. It writes what it is told, in that order; the
// caller decides ids and record order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "persistence/codec/NrbfFormat.h"
#include "persistence/codec/NrbfGraph.h"

class NrbfWriter {
public:
    void Header(std::int32_t rootId, std::int32_t headerId = -1);
    void Library(std::int32_t id, std::string_view name);
    // A class record with its member types: the system variant when info.libraryId is 0.
    void ClassWithMembersAndTypes(std::int32_t id, const NrbfClassInfo& info);
    // A class record without member types: the reader must know the class.
    void ClassWithMembers(std::int32_t id, const NrbfClassInfo& info);
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    // The text must be UTF-8; ill-formed sequences are written as U+FFFD.
    void String(std::int32_t id, std::string_view utf8);
    void MemberReference(std::int32_t id);
    // `count` empty array slots, as one null, a short run or a long run.
    void Nulls(std::int32_t count);
    void Null() { Nulls(1); }
    void BinaryArray(std::int32_t id, NrbfArrayType shape, std::span<const std::int32_t> lengths,
                     std::span<const std::int32_t> lowerBounds, const NrbfMemberType& elementType);
    void ArraySingleObject(std::int32_t id, std::int32_t length);
    // A boxed primitive of a fixed-width type (not Char or Decimal).
    void MemberPrimitiveTyped(NrbfPrimitive type, std::uint64_t bits);
    void MessageEnd();

    // Raw member values.
    void Int32(std::int32_t value) { Bits(static_cast<std::uint32_t>(value), 4); }
    void Single(float value);
    void Boolean(bool value) { Byte(value ? 1 : 0); }
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    void Bits(std::uint64_t value, int width);
    void LengthPrefixed(std::string_view utf8);

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    void Record(NrbfRecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void ClassInfo(std::int32_t id, const NrbfClassInfo& info);
    void TypeInfo(const NrbfMemberType& type);

    std::vector<std::uint8_t> bytes_;
};
