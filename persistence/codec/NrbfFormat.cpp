/*
 * Maps the format's type codes to short readable names, for records and for primitive types. Both
 * functions return string literals, which live as long as the program and must not be freed.
 */
#include "persistence/codec/NrbfFormat.h"

const char* NrbfRecordTypeName(std::uint8_t type)
{
    // The parameter is a raw byte, so codes outside the enumeration can be passed too. The cast
    // makes the enumerators usable as labels, and a byte that matches none of them drops out of
    // the switch.
    switch (static_cast<NrbfRecordType>(type)) {
    case NrbfRecordType::SerializedStreamHeader: return "stream header";
    case NrbfRecordType::ClassWithId: return "class-with-id";
    case NrbfRecordType::SystemClassWithMembers: return "system-class-with-members";
    case NrbfRecordType::ClassWithMembers: return "class-with-members";
    case NrbfRecordType::SystemClassWithMembersAndTypes: return "system-class-with-members-and-types";
    case NrbfRecordType::ClassWithMembersAndTypes: return "class-with-members-and-types";
    case NrbfRecordType::BinaryObjectString: return "string";
    case NrbfRecordType::BinaryArray: return "binary-array";
    case NrbfRecordType::MemberPrimitiveTyped: return "member-primitive-typed";
    case NrbfRecordType::MemberReference: return "member-reference";
    case NrbfRecordType::ObjectNull: return "null";
    case NrbfRecordType::MessageEnd: return "message-end";
    case NrbfRecordType::BinaryLibrary: return "library";
    case NrbfRecordType::ObjectNullMultiple256: return "null-multiple-256";
    case NrbfRecordType::ObjectNullMultiple: return "null-multiple";
    case NrbfRecordType::ArraySinglePrimitive: return "array-single-primitive";
    case NrbfRecordType::ArraySingleObject: return "array-single-object";
    case NrbfRecordType::ArraySingleString: return "array-single-string";
    case NrbfRecordType::MethodCall: return "method-call";
    case NrbfRecordType::MethodReturn: return "method-return";
    }
    // With no default label, a compiler can warn when an enumerator lacks a case. Unlisted codes
    // end here, so the result is never null.
    return "unknown";
}

const char* NrbfPrimitiveName(NrbfPrimitive type)
{
    switch (type) {
    // None marks a member without a primitive type, such as the strings, lists and arrays in
    // GameDataSchema.cpp, hence this name.
    case NrbfPrimitive::None: return "reference";
    case NrbfPrimitive::Boolean: return "Boolean";
    case NrbfPrimitive::Byte: return "Byte";
    case NrbfPrimitive::Char: return "Char";
    case NrbfPrimitive::Decimal: return "Decimal";
    case NrbfPrimitive::Double: return "Double";
    case NrbfPrimitive::Int16: return "Int16";
    case NrbfPrimitive::Int32: return "Int32";
    case NrbfPrimitive::Int64: return "Int64";
    case NrbfPrimitive::SByte: return "SByte";
    case NrbfPrimitive::Single: return "Single";
    case NrbfPrimitive::TimeSpan: return "TimeSpan";
    case NrbfPrimitive::DateTime: return "DateTime";
    case NrbfPrimitive::UInt16: return "UInt16";
    case NrbfPrimitive::UInt32: return "UInt32";
    case NrbfPrimitive::UInt64: return "UInt64";
    case NrbfPrimitive::Null: return "Null";
    case NrbfPrimitive::String: return "String";
    }
    // Reached for a value cast from a number that has no case above.
    return "unknown";
}
