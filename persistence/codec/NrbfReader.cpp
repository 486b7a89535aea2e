/*
 * Decodes a binary-formatter byte stream into an NrbfGraph in one forward pass. Read checks the
 * header, then dispatches on one type byte per record until the message end. Class and array
 * records pull in their values straight away, and a value can itself be a nested object, so
 * ReadObject, ReadMembers, ReadElements and ReadValueRecord call each other while a depth count
 * limits the recursion. Class layouts are kept by object id so that later records can reuse them.
 * References are only collected on the way and are checked once the whole stream has been read,
 * because they may point forward.
 */
#include "persistence/codec/NrbfReader.h"

#include <algorithm>
#include <limits>

#include "persistence/codec/NrbfError.h"
#include "persistence/codec/Utf8.h"
#include "engine/io/QuoteInput.h"

namespace {

// The number is added beside the name so that a message still identifies a type byte that matches
// no known record.
std::string RecordName(std::uint8_t type)
{
    return std::string(NrbfRecordTypeName(type)) + " record (type " + std::to_string(type) + ")";
}

// Must list the same records as the cases of ReadObject, because Read and ReadValueRecord use it
// to decide whether to call that method. A record added here alone would end in ReadObject's
// default branch and throw.
bool IsObjectRecord(std::uint8_t type)
{
    switch (static_cast<NrbfRecordType>(type)) {
    case NrbfRecordType::ClassWithId:
    case NrbfRecordType::SystemClassWithMembers:
    case NrbfRecordType::ClassWithMembers:
    case NrbfRecordType::SystemClassWithMembersAndTypes:
    case NrbfRecordType::ClassWithMembersAndTypes:
    case NrbfRecordType::BinaryObjectString:
    case NrbfRecordType::BinaryArray:
    case NrbfRecordType::ArraySinglePrimitive:
    case NrbfRecordType::ArraySingleObject:
    case NrbfRecordType::ArraySingleString: return true;
    default: return false;
    }
}

// Bytes of one raw value, or 0 for the kinds whose length varies.
std::size_t FixedWidth(NrbfPrimitive primitive)
{
    // Char and Decimal fall to the default because their length depends on their content. Null and
    // String do too, and ReadRaw refuses those, so a caller must not take 0 to mean an empty
    // value.
    switch (primitive) {
    case NrbfPrimitive::Boolean:
    case NrbfPrimitive::Byte:
    case NrbfPrimitive::SByte: return 1;
    case NrbfPrimitive::Int16:
    case NrbfPrimitive::UInt16: return 2;
    case NrbfPrimitive::Int32:
    case NrbfPrimitive::UInt32:
    case NrbfPrimitive::Single: return 4;
    case NrbfPrimitive::Int64:
    case NrbfPrimitive::UInt64:
    case NrbfPrimitive::Double:
    case NrbfPrimitive::TimeSpan:
    case NrbfPrimitive::DateTime: return 8;
    default: return 0;
    }
}

}  // namespace

// The untyped-members callback may be left empty. Streams whose class records all carry member
// types still read, while a class-with-members record is then refused in ResolveUntyped.
NrbfReader::NrbfReader(std::span<const std::uint8_t> bytes, NrbfUntypedMembers untypedMembers)
    : cursor_(bytes), untypedMembers_(std::move(untypedMembers))
{
}

NrbfGraph NrbfReader::Read()
{
    ReadHeader();
    for (;;) {
        // Taken before the type byte is consumed, so errors and NrbfObject::offset point at the
        // start of the record.
        const std::size_t offset = cursor_.Offset();
        const std::uint8_t type = cursor_.U8("record type");
        if (type == static_cast<std::uint8_t>(NrbfRecordType::MessageEnd)) break;
        if (type == static_cast<std::uint8_t>(NrbfRecordType::BinaryLibrary)) {
            ReadLibrary();
        } else if (IsObjectRecord(type)) {
            ReadObject(type, offset, 0);
        } else {
            throw NrbfError("a " + RecordName(type) + " cannot stand between objects", offset);
        }
    }
    // Reached only through the message-end record, so anything left over is surplus data and is
    // refused rather than ignored.
    if (cursor_.Remaining() != 0)
        throw NrbfError(std::to_string(cursor_.Remaining()) + " bytes follow the message-end record", cursor_.Offset());
    // This check has to wait until the end, since a reference may come before its object. Each id
    // here is positive, as ReadValueRecord checked, so it cannot match a nested object's key above
    // the 32-bit range by accident.
    for (const auto& [id, offset] : references_) {
        if (!graph_.Find(id))
            throw NrbfError(
                "member reference to object id " + std::to_string(id) + ", which the stream does not contain", offset);
    }
    const NrbfObject* root = graph_.Find(graph_.rootId);
    // Offset 1 is where the root id stands, right after the header's type byte. The root only has
    // to exist; whether it is a class, a string or an array is left to the caller.
    if (!root) throw NrbfError("root object id " + std::to_string(graph_.rootId) + " is not in the stream", 1);
    // graph_ is a member, so without the move the return would copy the whole graph. The move
    // leaves the reader without its result, which is why Read can run only once.
    return std::move(graph_);
}

// Reads the 17-byte header: the type byte at offset 0, then four 32-bit integers at offsets 1, 5,
// 9 and 13. The fixed offsets in the errors below come from that layout and hold only because the
// header opens the stream.
void NrbfReader::ReadHeader()
{
    const std::uint8_t type = cursor_.U8("stream header");
    if (type != static_cast<std::uint8_t>(NrbfRecordType::SerializedStreamHeader))
        throw NrbfError("the stream starts with a " + RecordName(type) + " instead of a stream header", 0);
    graph_.rootId = cursor_.I32("root id");
    const std::int32_t headerId = cursor_.I32("header id");
    const std::int32_t major = cursor_.I32("major version");
    const std::int32_t minor = cursor_.I32("minor version");
    // The version is checked before the two ids, because their meaning is only settled for version
    // 1.0.
    if (major != 1 || minor != 0)
        throw NrbfError("stream version " + std::to_string(major) + "." + std::to_string(minor) + " is not 1.0", 9);
    if (graph_.rootId <= 0)
        throw NrbfError("root id " + std::to_string(graph_.rootId) + " is not a positive object id", 1);
    if (headerId != -1)
        throw NrbfError("the stream carries call headers (header id " + std::to_string(headerId) +
                            "); a saved object graph has none",
                        5);
}

// Called after the type byte has been consumed, both between objects and ahead of a value. Ids
// must be positive because 0 marks the runtime's own library, and a repeated id is refused even
// when the name is the same.
void NrbfReader::ReadLibrary()
{
    const std::size_t offset = cursor_.Offset();
    const std::int32_t id = cursor_.I32("library id");
    std::string name = cursor_.String("library name");
    if (id <= 0) throw NrbfError("library id " + std::to_string(id) + " is not positive", offset);
    if (!graph_.libraries.emplace(id, std::move(name)).second)
        throw NrbfError("library id " + std::to_string(id) + " is declared twice", offset);
}

// A library must be declared before the first class or member type that names it. ReadLibrary
// admits positive ids only, so 0 is refused here too, and a libraryId of 0 can only mean that the
// record named no library.
std::int32_t NrbfReader::ReadLibraryId(const char* what)
{
    const std::size_t offset = cursor_.Offset();
    const std::int32_t id = cursor_.I32(what);
    if (!graph_.libraries.count(id))
        throw NrbfError(std::string(what) + " " + std::to_string(id) + " names no library read so far", offset);
    return id;
}

// Creates the empty object and hands back its graph key through `key`. The returned reference
// stays valid while nested objects are added, because an unordered_map does not move its elements
// when it grows; ReadObject relies on this while it fills in values.
NrbfObject& NrbfReader::Register(std::int32_t id, std::size_t offset, std::int64_t& key)
{
    // An object with id 7 gets key 7. One with id 0 or -3 gets the next key from 2^32 upwards, so
    // several objects may share a non-positive id without counting as duplicates.
    key = id > 0 ? id : nextAnonymousKey_++;
    auto [it, inserted] = graph_.objects.try_emplace(key);
    if (!inserted)
        throw NrbfError("object id " + std::to_string(id) + " is used twice (first at byte offset " +
                            std::to_string(it->second.offset) + ")",
                        offset);
    it->second.id = id;
    it->second.offset = offset;
    return it->second;
}

// Reads one object whose type byte the caller has already consumed, adds it to the graph together
// with its nested values, and returns its key. The caller passes the offset of that type byte,
// since the cursor is already past it.
std::int64_t NrbfReader::ReadObject(std::uint8_t type, std::size_t offset, int depth)
{
    // Objects between records start at depth 0 and each nesting adds one, so depth 64 is still
    // read and 65 is refused.
    if (depth > kMaxDepth) throw NrbfError("records nest deeper than " + std::to_string(kMaxDepth) + " levels", offset);
    const auto record = static_cast<NrbfRecordType>(type);
    std::int32_t id = 0;
    std::int64_t key = 0;
    switch (record) {
    case NrbfRecordType::ClassWithId: {
        id = cursor_.I32("object id");
        const std::size_t metadataOffset = cursor_.Offset();
        const std::int32_t metadataId = cursor_.I32("metadata id");
        // The metadata id is the object id of an earlier class record. That class may still be in
        // the middle of its own values, as when a list node contains the next node.
        auto found = classInfos_.find(metadataId);
        if (found == classInfos_.end())
            throw NrbfError("class-with-id record refers to the class of object id " + std::to_string(metadataId) +
                                ", which has not been read",
                            metadataOffset);
        NrbfObject& object = Register(id, offset, key);
        object.record = record;
        object.kind = NrbfObject::Kind::Class;
        object.classInfo = found->second;
        ReadMembers(object, depth);
        break;
    }
    case NrbfRecordType::SystemClassWithMembers:
    case NrbfRecordType::ClassWithMembers:
    case NrbfRecordType::SystemClassWithMembersAndTypes:
    case NrbfRecordType::ClassWithMembersAndTypes: {
        auto info = ReadClassInfo(id);
        const bool typed = record == NrbfRecordType::SystemClassWithMembersAndTypes ||
                           record == NrbfRecordType::ClassWithMembersAndTypes;
        if (typed) ReadMemberTypes(*info);
        // The library id comes last in the record, after any member types, so it cannot be read
        // together with the class name. The system-class records have none and keep 0.
        if (record == NrbfRecordType::ClassWithMembers || record == NrbfRecordType::ClassWithMembersAndTypes)
            info->libraryId = ReadLibraryId("library id");
        // Has to follow the library id, because the callback is given the library's name along
        // with the class name.
        if (!typed) ResolveUntyped(*info, offset);
        NrbfObject& object = Register(id, offset, key);
        object.record = record;
        object.kind = NrbfObject::Kind::Class;
        // The layout must be complete by this point. From here on it is shared, as const, by this
        // object and by every class-with-id record that names it.
        object.classInfo = info;
        // Registered before the values: a nested record may already reuse this class.
        classInfos_.try_emplace(id, info);
        ReadMembers(object, depth);
        break;
    }
    case NrbfRecordType::BinaryObjectString: {
        id = cursor_.I32("object id");
        std::string text = cursor_.String("string");
        NrbfObject& object = Register(id, offset, key);
        object.record = record;
        object.kind = NrbfObject::Kind::String;
        object.text = std::move(text);
        break;
    }
    case NrbfRecordType::BinaryArray:
    case NrbfRecordType::ArraySinglePrimitive:
    case NrbfRecordType::ArraySingleObject:
    case NrbfRecordType::ArraySingleString: {
        id = cursor_.I32("object id");
        // Registered before the shape and elements are read, so an element that tries to reuse the
        // array's own id is caught as a duplicate.
        NrbfObject& object = Register(id, offset, key);
        object.record = record;
        object.kind = NrbfObject::Kind::Array;
        ReadArrayShape(object);
        ReadElements(object, depth);
        break;
    }
    default: throw NrbfError("a " + RecordName(type) + " is not an object", offset);
    }
    return key;
}

// Reads the part that all four class records with a layout have in common: id, name, member count
// and member names. The id is returned through the parameter for the caller to register later;
// member types and library stay unset.
std::shared_ptr<NrbfClassInfo> NrbfReader::ReadClassInfo(std::int32_t& id)
{
    auto info = std::make_shared<NrbfClassInfo>();
    id = cursor_.I32("object id");
    info->name = cursor_.String("class name");
    const std::size_t countOffset = cursor_.Offset();
    const std::int32_t count = cursor_.I32("member count");
    // Must come before the cast to size_t below, which would turn -1 into a huge count.
    if (count < 0) throw NrbfError("member count " + std::to_string(count) + " is negative", countOffset);
    // Every member name takes at least its one-byte length prefix.
    if (static_cast<std::size_t>(count) > cursor_.Remaining())
        throw NrbfError("member count " + std::to_string(count) + " cannot fit in the " +
                            std::to_string(cursor_.Remaining()) + " bytes left",
                        countOffset);
    info->memberNames.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) info->memberNames.push_back(cursor_.String("member name"));
    return info;
}

// The stream holds the kind bytes of all members first and the extra type details afterwards,
// hence two passes. For an Int32, a String and a Class member that is three kind bytes, then one
// primitive-type byte, nothing for the string, then a class name and library id.
void NrbfReader::ReadMemberTypes(NrbfClassInfo& info)
{
    const std::size_t count = info.memberNames.size();
    // One kind byte per member must be present before memory is reserved for them.
    cursor_.Need(count, "member types");
    std::vector<NrbfBinaryType> kinds;
    kinds.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t offset = cursor_.Offset();
        const std::uint8_t kind = cursor_.U8("member type");
        if (kind > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray))
            throw NrbfError("member " + engine::QuoteInput(info.memberNames[i]) + " of " + engine::QuoteInput(info.name) + " has unknown type kind " +
                                std::to_string(kind),
                            offset);
        kinds.push_back(static_cast<NrbfBinaryType>(kind));
    }
    info.memberTypes.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        info.memberTypes.push_back(
            ReadTypeInfo(kinds[i], "member " + engine::QuoteInput(info.memberNames[i]) + " of " + engine::QuoteInput(info.name)));
}

// Reads the details that follow a kind byte, for class members and array elements alike; `owner`
// is only used in the error text. Kinds in the default branch are fully described by the kind
// byte, so nothing is consumed for them.
NrbfMemberType NrbfReader::ReadTypeInfo(NrbfBinaryType binaryType, const std::string& owner)
{
    NrbfMemberType type;
    type.binaryType = binaryType;
    switch (binaryType) {
    case NrbfBinaryType::Primitive:
    case NrbfBinaryType::PrimitiveArray: {
        const std::size_t offset = cursor_.Offset();
        type.primitive = ReadPrimitiveType("primitive type");
        // Refused here, at the declaration, because ReadRaw could not read such a value later.
        if (type.primitive == NrbfPrimitive::Null || type.primitive == NrbfPrimitive::String)
            throw NrbfError(owner + " declares the primitive type " + NrbfPrimitiveName(type.primitive) +
                                ", which has no raw form",
                            offset);
        break;
    }
    case NrbfBinaryType::SystemClass: type.className = cursor_.String("class name"); break;
    case NrbfBinaryType::Class:
        type.className = cursor_.String("class name");
        type.libraryId = ReadLibraryId("library id");
        break;
    default: break;
    }
    return type;
}

NrbfPrimitive NrbfReader::ReadPrimitiveType(const char* what)
{
    const std::size_t offset = cursor_.Offset();
    const std::uint8_t value = cursor_.U8(what);
    // 0 and 4 lie within the numeric range but are not accepted as types. Null and String pass,
    // and it is up to the callers to refuse them.
    if (value == 0 || value == 4 || value > static_cast<std::uint8_t>(NrbfPrimitive::String))
        throw NrbfError("unknown primitive type " + std::to_string(value), offset);
    return static_cast<NrbfPrimitive>(value);
}

void NrbfReader::ResolveUntyped(NrbfClassInfo& info, std::size_t offset)
{
    const std::string& library = graph_.LibraryName(info.libraryId);
    // The order matters: calling an empty std::function would throw bad_function_call. The size
    // check guards against a callback that fills in too few or too many types, since ReadMembers
    // reads one value per type and values are matched to names by position.
    if (!untypedMembers_ || !untypedMembers_(info.name, library, info.memberNames, info.memberTypes) ||
        info.memberTypes.size() != info.memberNames.size())
        throw NrbfError("class " + engine::QuoteInput(info.name) + " comes without member types and is not a class this reader knows",
                        offset);
}

// Fills `values` in member order, so values[i] belongs to memberNames[i]. Primitive members are
// bare bytes with no record type in front; all other members arrive as records.
void NrbfReader::ReadMembers(NrbfObject& object, int depth)
{
    const NrbfClassInfo& info = *object.classInfo;
    // Each value takes at least a byte, so a reused class cannot make a short record reserve much.
    object.values.reserve(std::min(info.memberTypes.size(), cursor_.Remaining()));
    for (const NrbfMemberType& type : info.memberTypes) {
        if (type.binaryType == NrbfBinaryType::Primitive)
            object.values.push_back(ReadRaw(type.primitive));
        else
            object.values.push_back(ReadValueRecord(depth, nullptr));
    }
}

// Reads a value whose type is already known, either from the class layout, the array's element
// type or a preceding type byte. Signed and floating-point values stay as raw bits: an Int16 of -2
// is kept as 0xFFFE, without sign extension.
NrbfValue NrbfReader::ReadRaw(NrbfPrimitive primitive)
{
    NrbfValue value;
    value.kind = NrbfValue::Kind::Primitive;
    value.primitive = primitive;
    value.offset = cursor_.Offset();
    const std::size_t width = FixedWidth(primitive);
    if (width > 0) {
        value.bits = cursor_.Bits(width, NrbfPrimitiveName(primitive));
        if (primitive == NrbfPrimitive::Boolean && value.bits > 1)
            throw NrbfError("boolean value " + std::to_string(value.bits) + " is neither 0 nor 1", value.offset);
        return value;
    }
    if (primitive == NrbfPrimitive::Char) {
        cursor_.Need(1, "Char");
        const std::size_t start = cursor_.Offset();
        const std::uint8_t lead = static_cast<std::uint8_t>(cursor_.Bits(1, "Char"));
        // The lead byte decides how many bytes to take: 0x41 stands alone, while 0xE2 takes two
        // more, so E2 82 AC becomes 0x20AC. This is only a length estimate; whether the bytes are
        // well formed is decided below.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::string bytes(1, static_cast<char>(lead));
        for (std::size_t i = 1; i < length; ++i) bytes.push_back(static_cast<char>(cursor_.U8("Char")));
        std::uint32_t codePoint = 0;
        // A Char is a single UTF-16 unit, so a character above 0xFFFF does not fit even if its
        // encoding is valid.
        if (Utf8::Sequence(bytes, 0, codePoint) != length || codePoint > 0xFFFF)
            throw NrbfError("Char value is not one UTF-8 encoded character", start);
        value.bits = codePoint;
        return value;
    }
    if (primitive == NrbfPrimitive::Decimal) {
        // A Decimal is stored as text. Reading it moves the cursor on, but the text is not kept
        // and `bits` stays 0.
        cursor_.String("Decimal");
        return value;
    }
    throw NrbfError(std::string("a ") + NrbfPrimitiveName(primitive) + " cannot be a raw value", value.offset);
}

// Reads one value that comes as a record. `nullRun` is null for class members; for array elements
// it receives the number of empty slots whenever the result is Null, and is left untouched
// otherwise.
NrbfValue NrbfReader::ReadValueRecord(int depth, std::int64_t* nullRun)
{
    for (;;) {
        const std::size_t offset = cursor_.Offset();
        const std::uint8_t type = cursor_.U8("value record type");
        NrbfValue value;
        value.offset = offset;
        switch (static_cast<NrbfRecordType>(type)) {
        // A library may be declared just before the value that needs it. It is not a value itself,
        // so the loop goes on to the next record; `continue` applies to the loop, not the switch.
        case NrbfRecordType::BinaryLibrary: ReadLibrary(); continue;
        case NrbfRecordType::ObjectNull:
            if (nullRun) *nullRun = 1;
            return value;
        case NrbfRecordType::ObjectNullMultiple256:
        case NrbfRecordType::ObjectNullMultiple: {
            if (!nullRun) throw NrbfError("a " + RecordName(type) + " can only stand inside an array", offset);
            const std::int64_t count = type == static_cast<std::uint8_t>(NrbfRecordType::ObjectNullMultiple256)
                                           ? cursor_.U8("null count")
                                           : cursor_.I32("null count");
            if (count < 1) throw NrbfError("null run of " + std::to_string(count) + " slots", offset);
            *nullRun = count;
            return value;
        }
        case NrbfRecordType::MemberReference: {
            const std::int32_t id = cursor_.I32("referenced id");
            if (id <= 0)
                throw NrbfError("member reference to id " + std::to_string(id) + ", which is not positive", offset);
            // The target may not have been read yet, so it is noted for the check at the end of
            // Read.
            references_.emplace_back(id, offset);
            value.kind = NrbfValue::Kind::Reference;
            value.target = id;
            return value;
        }
        case NrbfRecordType::MemberPrimitiveTyped: {
            const NrbfPrimitive primitive = ReadPrimitiveType("primitive type");
            value = ReadRaw(primitive);
            // ReadRaw set the offset to the bytes after the type; this moves it back to the start
            // of the record.
            value.offset = offset;
            return value;
        }
        case NrbfRecordType::BinaryArray:
        case NrbfRecordType::ArraySinglePrimitive:
        case NrbfRecordType::ArraySingleObject:
        case NrbfRecordType::ArraySingleString:
            // Only classes and strings may be nested in a value; an array stands on its own and is
            // referred to (the runtime's reader would quietly read a nested one as null).
            throw NrbfError("a " + RecordName(type) + " cannot be nested as a value; arrays must be referred to",
                            offset);
        default:
            if (!IsObjectRecord(type)) throw NrbfError("a " + RecordName(type) + " cannot be a member value", offset);
            value.kind = NrbfValue::Kind::Reference;
            // A nested object is stored in the graph like any other, and the value only refers to
            // it. Consumers therefore see no difference between a nested object and a referenced
            // one, except that the key may lie above the 32-bit range.
            value.target = ReadObject(type, offset, depth + 1);
            return value;
        }
    }
}

// Reads everything between the array's id and its elements, and works out the slot count. A
// BinaryArray record spells out shape, rank, lengths, lower bounds and element type in that order;
// the single-array records give just a length, plus a primitive type for primitive arrays.
void NrbfReader::ReadArrayShape(NrbfObject& array)
{
    const std::size_t offset = cursor_.Offset();
    switch (array.record) {
    case NrbfRecordType::BinaryArray: {
        const std::uint8_t shape = cursor_.U8("array shape");
        if (shape > static_cast<std::uint8_t>(NrbfArrayType::RectangularOffset))
            throw NrbfError("unknown array shape " + std::to_string(shape), offset);
        array.arrayType = static_cast<NrbfArrayType>(shape);
        const std::size_t rankOffset = cursor_.Offset();
        const std::int32_t rank = cursor_.I32("array rank");
        if (rank < 1 || rank > 32)
            throw NrbfError("array rank " + std::to_string(rank) + " is outside 1..32", rankOffset);
        const bool single = array.arrayType == NrbfArrayType::Single || array.arrayType == NrbfArrayType::Jagged ||
                            array.arrayType == NrbfArrayType::SingleOffset ||
                            array.arrayType == NrbfArrayType::JaggedOffset;
        if (single && rank != 1)
            throw NrbfError("a single-dimension array has rank " + std::to_string(rank), rankOffset);
        for (std::int32_t i = 0; i < rank; ++i) {
            const std::size_t lengthOffset = cursor_.Offset();
            const std::int32_t length = cursor_.I32("array length");
            if (length < 0) throw NrbfError("array length " + std::to_string(length) + " is negative", lengthOffset);
            array.lengths.push_back(length);
        }
        // Only the offset shapes carry lower bounds, one per dimension. For the others
        // `lowerBounds` stays empty.
        if (array.arrayType == NrbfArrayType::SingleOffset || array.arrayType == NrbfArrayType::JaggedOffset ||
            array.arrayType == NrbfArrayType::RectangularOffset) {
            for (std::int32_t i = 0; i < rank; ++i) array.lowerBounds.push_back(cursor_.I32("array lower bound"));
        }
        const std::size_t typeOffset = cursor_.Offset();
        const std::uint8_t kind = cursor_.U8("element type");
        if (kind > static_cast<std::uint8_t>(NrbfBinaryType::PrimitiveArray))
            throw NrbfError("unknown element type kind " + std::to_string(kind), typeOffset);
        array.elementType = ReadTypeInfo(static_cast<NrbfBinaryType>(kind), "array element type");
        break;
    }
    case NrbfRecordType::ArraySinglePrimitive:
    case NrbfRecordType::ArraySingleObject:
    case NrbfRecordType::ArraySingleString: {
        const std::int32_t length = cursor_.I32("array length");
        if (length < 0) throw NrbfError("array length " + std::to_string(length) + " is negative", offset);
        array.lengths.push_back(length);
        if (array.record == NrbfRecordType::ArraySinglePrimitive) {
            array.elementType = ReadTypeInfo(NrbfBinaryType::Primitive, "array element type");
        } else {
            array.elementType.binaryType =
                array.record == NrbfRecordType::ArraySingleObject ? NrbfBinaryType::Object : NrbfBinaryType::String;
        }
        break;
    }
    default: break;
    }
    std::int64_t count = 1;
    for (std::int32_t length : array.lengths) {
        // Lengths 3 and 4 give 12 slots. Checking after every factor keeps the product in range:
        // at most 2^31-1 times 2^31-1 stays below 2^62, so the 64-bit count cannot overflow before
        // the check.
        count *= length;
        if (count > std::numeric_limits<std::int32_t>::max())
            throw NrbfError("array has more than 2^31-1 elements", offset);
    }
    array.elementCount = count;
}

void NrbfReader::ReadElements(NrbfObject& array, int depth)
{
    const std::int64_t count = array.elementCount;
    if (array.elementType.binaryType == NrbfBinaryType::Primitive) {
        const NrbfPrimitive primitive = array.elementType.primitive;
        const std::size_t width = FixedWidth(primitive);
        // Kinds of varying length count as one byte each, the least they can take. The product
        // fits easily, as the count is below 2^31 and the width at most 8; 1000 Doubles need 8000
        // bytes.
        const std::uint64_t needed = static_cast<std::uint64_t>(count) * (width > 0 ? width : 1);
        if (needed > cursor_.Remaining())
            throw NrbfError("array of " + std::to_string(count) + " " + NrbfPrimitiveName(primitive) +
                                " values needs at least " + std::to_string(needed) + " bytes but only " +
                                std::to_string(cursor_.Remaining()) + " are left",
                            cursor_.Offset());
        // Primitive arrays never belong to the game's records, so only their bytes are checked.
        for (std::int64_t i = 0; i < count; ++i) ReadRaw(primitive);
        return;
    }
    // `i` counts slots, not records, so a null run advances it by more than one. In an array of
    // 10, an object, a run of 5 and a run of 4 fill all slots but leave two entries in `values`:
    // the reference and one Null with 9 slots.
    for (std::int64_t i = 0; i < count;) {
        std::int64_t run = 0;
        NrbfValue value = ReadValueRecord(depth, &run);
        if (value.kind != NrbfValue::Kind::Null) {
            array.values.push_back(value);
            ++i;
            continue;
        }
        // Checked before the run is added, so a record cannot claim slots beyond the declared
        // length.
        if (run > count - i)
            throw NrbfError("null run of " + std::to_string(run) + " slots overruns the " + std::to_string(count - i) +
                                " slots left in the array",
                            value.offset);
        i += run;
        // Null records in a row make one run; the count fits, since the array has at most 2^31-1 slots.
        if (!array.values.empty() && array.values.back().kind == NrbfValue::Kind::Null) {
            array.values.back().slots += static_cast<std::int32_t>(run);
        } else {
            value.slots = static_cast<std::int32_t>(run);
            array.values.push_back(value);
        }
    }
}
