/*
 * Turns calls into bytes at the end of one growing buffer, with numbers low byte first and text
 * behind a length of variable size. A record method puts down a type byte and its fixed fields;
 * the values of members and array elements are separate calls that the caller makes right after
 * it. ClassInfo() and TypeInfo() hold the parts that several records share. Nothing is compared
 * with earlier records, so ids, counts and value order that do not fit together go out as given.
 */
#include "persistence/codec/NrbfWriter.h"

#include "engine/core/BitCast.h"
#include <stdexcept>
#include <string>

#include "persistence/codec/Utf8.h"

// The width counts bytes and may be at most 8, since a shift by 64 bits or more is undefined.
// 0x1234 with width 2 gives 34 12; higher bits are dropped.
void NrbfWriter::Bits(std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void NrbfWriter::Single(float value)
{
    Bits(engine::BitCast<std::uint32_t>(value), 4);
}

void NrbfWriter::LengthPrefixed(std::string_view utf8)
{
    // Stays empty for valid text, which is then written without a copy. A real repair cannot be
    // empty, as it holds at least one U+FFFD.
    const std::string repaired = Utf8::IsValid(utf8) ? std::string() : Utf8::Repaired(utf8);
    const std::string_view text = repaired.empty() ? utf8 : std::string_view(repaired);
    // Checked after the repair, which can lengthen the text: one bad byte becomes the three bytes
    // of U+FFFD.
    if (text.size() > 0x7FFFFFFF) throw std::length_error("string of more than 2^31-1 bytes");
    auto length = static_cast<std::uint32_t>(text.size());
    // Seven bits go in each byte, lowest group first, with the top bit set while more follow: 300
    // gives AC 02. Testing at the end lets empty text still write its single 00.
    do {
        std::uint8_t byte = length & 0x7F;
        length >>= 7;
        if (length != 0) byte |= 0x80;
        Byte(byte);
    } while (length != 0);
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void NrbfWriter::Header(std::int32_t rootId, std::int32_t headerId)
{
    Record(NrbfRecordType::SerializedStreamHeader);
    Int32(rootId);
    Int32(headerId);
    Int32(1);
    Int32(0);
}

void NrbfWriter::Library(std::int32_t id, std::string_view name)
{
    Record(NrbfRecordType::BinaryLibrary);
    Int32(id);
    LengthPrefixed(name);
}

void NrbfWriter::ClassInfo(std::int32_t id, const NrbfClassInfo& info)
{
    Int32(id);
    LengthPrefixed(info.name);
    Int32(static_cast<std::int32_t>(info.memberNames.size()));
    for (const auto& name : info.memberNames) LengthPrefixed(name);
}

void NrbfWriter::TypeInfo(const NrbfMemberType& type)
{
    switch (type.binaryType) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray: Byte(static_cast<std::uint8_t>(type.primitive)); break;
    case NrbfBinaryType::SystemClass: LengthPrefixed(type.className); break;
    case NrbfBinaryType::Class:
        LengthPrefixed(type.className);
        Int32(type.libraryId);
        break;
    default: break;
    }
}

void NrbfWriter::ClassWithMembersAndTypes(std::int32_t id, const NrbfClassInfo& info)
{
    Record(info.libraryId == 0 ? NrbfRecordType::SystemClassWithMembersAndTypes
                               : NrbfRecordType::ClassWithMembersAndTypes);
    ClassInfo(id, info);
    // All type tags come before all details, so the two loops cannot be merged. No count is
    // written here: memberTypes must be as long as memberNames, whose size ClassInfo() has
    // written.
    for (const auto& type : info.memberTypes) Byte(static_cast<std::uint8_t>(type.binaryType));
    for (const auto& type : info.memberTypes) TypeInfo(type);
    if (info.libraryId != 0) Int32(info.libraryId);
}

void NrbfWriter::ClassWithMembers(std::int32_t id, const NrbfClassInfo& info)
{
    Record(info.libraryId == 0 ? NrbfRecordType::SystemClassWithMembers : NrbfRecordType::ClassWithMembers);
    ClassInfo(id, info);
    if (info.libraryId != 0) Int32(info.libraryId);
}

// The metadata id names an earlier object whose class record is reused, so the values that follow
// must keep that record's member order.
void NrbfWriter::ClassWithId(std::int32_t id, std::int32_t metadataId)
{
    Record(NrbfRecordType::ClassWithId);
    Int32(id);
    Int32(metadataId);
}

void NrbfWriter::String(std::int32_t id, std::string_view utf8)
{
    Record(NrbfRecordType::BinaryObjectString);
    Int32(id);
    LengthPrefixed(utf8);
}

void NrbfWriter::MemberReference(std::int32_t id)
{
    Record(NrbfRecordType::MemberReference);
    Int32(id);
}

void NrbfWriter::Nulls(std::int32_t count)
{
    if (count <= 0) return;
    if (count == 1) {
        Record(NrbfRecordType::ObjectNull);
    } else if (count < 256) {
        // The count has one byte here, so 255 nulls take two bytes in all and 256 take five.
        Record(NrbfRecordType::ObjectNullMultiple256);
        Byte(static_cast<std::uint8_t>(count));
    } else {
        Record(NrbfRecordType::ObjectNullMultiple);
        Int32(count);
    }
}

void NrbfWriter::BinaryArray(std::int32_t id, NrbfArrayType shape, std::span<const std::int32_t> lengths,
                             std::span<const std::int32_t> lowerBounds, const NrbfMemberType& elementType)
{
    Record(NrbfRecordType::BinaryArray);
    Int32(id);
    Byte(static_cast<std::uint8_t>(shape));
    // This is the number of dimensions. The bounds carry no count of their own, so they must be
    // absent or one per dimension, as the shape requires.
    Int32(static_cast<std::int32_t>(lengths.size()));
    for (std::int32_t length : lengths) Int32(length);
    for (std::int32_t bound : lowerBounds) Int32(bound);
    Byte(static_cast<std::uint8_t>(elementType.binaryType));
    TypeInfo(elementType);
}

void NrbfWriter::ArraySingleObject(std::int32_t id, std::int32_t length)
{
    Record(NrbfRecordType::ArraySingleObject);
    Int32(id);
    Int32(length);
}

void NrbfWriter::MemberPrimitiveTyped(NrbfPrimitive type, std::uint64_t bits)
{
    // The width is settled before the first byte goes out, so a refused type leaves the buffer as
    // it was.
    int width = 0;
    switch (type) {
    case NrbfPrimitive::Boolean:
    case NrbfPrimitive::Byte:
    case NrbfPrimitive::SByte: width = 1; break;
    case NrbfPrimitive::Int16:
    case NrbfPrimitive::UInt16: width = 2; break;
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::UInt32:
    case NrbfPrimitive::Single: width = 4; break;
    case NrbfPrimitive::Int64:
    case NrbfPrimitive::UInt64:
    case NrbfPrimitive::Double:
    case NrbfPrimitive::TimeSpan:
    case NrbfPrimitive::DateTime: width = 8; break;
    default: throw std::invalid_argument(std::string("no fixed-width form for ") + NrbfPrimitiveName(type));
    }
    Record(NrbfRecordType::MemberPrimitiveTyped);
    Byte(static_cast<std::uint8_t>(type));
    Bits(bits, width);
}

void NrbfWriter::MessageEnd()
{
    Record(NrbfRecordType::MessageEnd);
}
