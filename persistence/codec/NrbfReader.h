// Reads a binary-formatter stream into an NrbfGraph. It accepts the records a writer may use for a
// graph of classes, strings and arrays, in any order and id numbering, checks every length, count
// and id against the bytes present, and throws NrbfError for anything else. What it keeps grows
// with the records read, never with the lengths they declare: a run of nulls stays one value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "persistence/codec/NrbfCursor.h"
#include "persistence/codec/NrbfGraph.h"

// Member types of a class whose record carries none (class-with-members records): false when the
// class is unknown. `libraryName` is "" for the runtime's own classes.
using NrbfUntypedMembers =
    std::function<bool(const std::string& className, const std::string& libraryName,
                       const std::vector<std::string>& memberNames, std::vector<NrbfMemberType>& memberTypes)>;

class NrbfReader {
public:
    // Records nested inside member values deeper than this are refused, so a hostile stream cannot
    // exhaust the stack.
    static constexpr int kMaxDepth = 64;

    explicit NrbfReader(std::span<const std::uint8_t> bytes, NrbfUntypedMembers untypedMembers = {});

    // Reads the whole stream, once.
    NrbfGraph Read();

private:
    void ReadHeader();
    void ReadLibrary();
    std::int64_t ReadObject(std::uint8_t type, std::size_t offset, int depth);
    NrbfObject& Register(std::int32_t id, std::size_t offset, std::int64_t& key);
    std::shared_ptr<NrbfClassInfo> ReadClassInfo(std::int32_t& id);
    void ReadMemberTypes(NrbfClassInfo& info);
    NrbfMemberType ReadTypeInfo(NrbfBinaryType binaryType, const std::string& owner);
    NrbfPrimitive ReadPrimitiveType(const char* what);
    std::int32_t ReadLibraryId(const char* what);
    void ResolveUntyped(NrbfClassInfo& info, std::size_t offset);
    void ReadMembers(NrbfObject& object, int depth);
    NrbfValue ReadRaw(NrbfPrimitive primitive);
    NrbfValue ReadValueRecord(int depth, std::int64_t* nullRun);
    void ReadArrayShape(NrbfObject& array);
    void ReadElements(NrbfObject& array, int depth);

    NrbfCursor cursor_;
    NrbfUntypedMembers untypedMembers_;
    NrbfGraph graph_;
    std::unordered_map<std::int32_t, std::shared_ptr<const NrbfClassInfo>> classInfos_;
    std::vector<std::pair<std::int32_t, std::size_t>> references_;
    std::int64_t nextAnonymousKey_ = std::int64_t{1} << 32;
};
