/*
 * Feeds the reader hand-made byte streams and checks the graph it returns or the error it throws.
 * Raw appends records piece by piece without checking them, and Read runs a fresh reader over the
 * finished bytes. The first tests cover what is accepted: references in both directions, libraries
 * between values, primitive arrays and runs of nulls. A table of broken streams then pins messages
 * and offsets, and the last test marks the nesting depth that still passes.
 */
#include "persistence/codec/NrbfReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "persistence/codec/NrbfError.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds streams byte by byte, so that a test can write exactly the fault it is about.
struct Raw {
    // The methods return *this so that records chain on a temporary. It dies at the end of the
    // full expression, so the bytes have to be copied out within it.
    Bytes bytes;

    Raw& U8(int value)
    {
        bytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    Raw& I32(std::int32_t value)
    {
        // Least significant byte first, so -5 goes out as FB FF FF FF. The cast to unsigned makes
        // the shift work on the plain bit pattern.
        for (int i = 0; i < 4; ++i) U8(static_cast<int>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
        return *this;
    }
    // The length goes first in groups of seven bits, lowest group first, with the top bit set
    // while more follow: 200 gives C8 01. The do loop runs at least once, so an empty text still
    // writes a zero length byte.
    Raw& Str(const std::string& text)
    {
        auto length = static_cast<std::uint32_t>(text.size());
        do {
            U8(static_cast<int>((length & 0x7F) | (length > 0x7F ? 0x80 : 0)));
            length >>= 7;
        } while (length != 0);
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // One type byte and four Int32 values make 17 bytes, so the first record after the header
    // stands at offset 17.
    Raw& Header(std::int32_t root = 1, std::int32_t headerId = -1, std::int32_t major = 1, std::int32_t minor = 0)
    {
        return U8(0).I32(root).I32(headerId).I32(major).I32(minor);
    }
    // With the default name this takes 1 + 4 + 1 + 3 = 9 bytes and ends the prologue at offset 26.
    // The default id matches the default library of the class builders.
    Raw& Library(std::int32_t id = 2, const std::string& name = "Lib") { return U8(12).I32(id).Str(name); }
    // A class record with Int32 members only.
    Raw& IntClass(std::int32_t id, const std::string& name, const std::vector<std::string>& members,
                  std::int32_t library = 2)
    {
        // Names, type kinds and primitive types are three separate runs, not one group per member.
        // Kind 0 marks a primitive and 8 is Int32; the caller appends one Int32 value per member
        // afterwards.
        U8(5).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (const auto& member : members) Str(member);
        for (std::size_t i = 0; i < members.size(); ++i) U8(0);
        for (std::size_t i = 0; i < members.size(); ++i) U8(8);
        return I32(library);
    }
    // A class record with one member declared as Object.
    Raw& ObjectClass(std::int32_t id, const std::string& name, std::int32_t library = 2)
    {
        // Kind 2, Object, carries no further type data, and the caller appends the member's value
        // as a record: a null, a reference or a nested object. With a one-letter class name the
        // record is 21 bytes long.
        return U8(5).I32(id).Str(name).I32(1).Str("next").U8(2).I32(library);
    }
    Raw& String(std::int32_t id, const std::string& text) { return U8(6).I32(id).Str(text); }
    Raw& End() { return U8(11); }
};

NrbfGraph Read(const Bytes& bytes)
{
    return NrbfReader(bytes).Read();
}

}  // namespace

TEST(NrbfReader, ReadsObjectsDefinedAfterOrBeforeTheirReferences)
{
    // Root 1 refers forward to 5; 5 was never referenced before it appears, 7 is defined first.
    const Bytes bytes = Raw()
                            .Header(1)
                            .Library(20)
                            .ObjectClass(7, "Leaf", 20)
                            .U8(10)
                            .ObjectClass(1, "Root", 20)
                            .U8(9)
                            .I32(5)
                            .U8(1)
                            .I32(5)
                            .I32(7)
                            .U8(9)
                            .I32(7)
                            .End()
                            .bytes;
    const NrbfGraph graph = Read(bytes);
    ASSERT_EQ(graph.objects.size(), 3u);
    const NrbfObject* root = graph.Find(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->classInfo->name, "Root");
    EXPECT_EQ(root->values[0].target, 5);
    const NrbfObject* middle = graph.Find(5);
    ASSERT_NE(middle, nullptr);
    // Object 5 was written with record type 1, which names object 7 for its layout, so it is a
    // Leaf without having spelled out a class itself.
    EXPECT_EQ(middle->classInfo->name, "Leaf");
    EXPECT_EQ(middle->values[0].target, 7);
    EXPECT_EQ(graph.LibraryName(20), "Lib");
}

TEST(NrbfReader, ReadsLibrariesDeclaredBetweenValues)
{
    // An object array whose second element is a class of a library declared right before it.
    const Bytes bytes = Raw()
                            .Header(1)
                            .U8(16)
                            .I32(1)
                            .I32(3)
                            .U8(10)
                            .Library(5, "Late")
                            .IntClass(2, "C", {"a"}, 5)
                            .I32(42)
                            .U8(8)
                            .U8(8)
                            .I32(7)
                            .End()
                            .bytes;
    const NrbfGraph graph = Read(bytes);
    const NrbfObject* root = graph.Find(1);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->values.size(), 3u);
    EXPECT_EQ(root->values[0].kind, NrbfValue::Kind::Null);
    EXPECT_EQ(root->values[1].target, 2);
    // In the stream the first 8 is the record type of a typed primitive and the second is Int32,
    // needed because an Object slot does not say what it holds.
    EXPECT_EQ(root->values[2].AsInt32(), 7);
    EXPECT_EQ(graph.LibraryName(graph.Find(2)->classInfo->libraryId), "Late");
    EXPECT_EQ(graph.Find(2)->values[0].AsInt32(), 42);
}

TEST(NrbfReader, ChecksPrimitiveArraysWithoutKeepingThem)
{
    const Bytes bytes = Raw().Header(1).U8(15).I32(1).I32(3).U8(8).I32(10).I32(20).I32(30).End().bytes;
    const NrbfGraph graph = Read(bytes);
    const NrbfObject* root = graph.Find(1);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->kind, NrbfObject::Kind::Array);
    // The reader has to step over the twelve value bytes to find the end record, yet only the
    // count of them remains.
    EXPECT_EQ(root->elementCount, 3);
    EXPECT_TRUE(root->values.empty());
}

// A run of empty slots is kept as one value however long it is, and null records in a row merge,
// so what an array keeps is bounded by its records and not by the length it declares.
TEST(NrbfReader, KeepsRunsOfNullsAsCountsOfSlots)
{
    constexpr std::int32_t kMax = 0x7FFFFFFF;
    struct Case {
        const char* what;
        std::int32_t length;
        std::function<void(Raw&)> elements;
        std::vector<std::int32_t> expected;  // a run of n empty slots as n, a filled slot as 0
    };
    // The slots of each row must add up to its length. In the third row the nulls make 1 + 3 + 4 +
    // 1 = 9, then comes one string and a run of 2, which gives 12.
    const std::vector<Case> cases = {
        {"2^31-1 slots in one run", kMax, [](Raw& r) { r.U8(14).I32(kMax); }, {kMax}},
        {"an element after a run of 2^31-2", kMax, [](Raw& r) { r.U8(14).I32(kMax - 1).String(2, "x"); },
         {kMax - 1, 0}},
        {"all three null records in a row merge", 12,
         [](Raw& r) { r.U8(10).U8(13).U8(3).U8(14).I32(4).U8(10).String(2, "x").U8(13).U8(2); }, {9, 0, 2}},
        {"elements between runs", 5, [](Raw& r) { r.String(2, "a").U8(10).String(3, "b").U8(13).U8(2); },
         {0, 1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Raw raw;
        raw.Header().U8(16).I32(1).I32(c.length);
        c.elements(raw);
        const NrbfGraph graph = Read(raw.End().bytes);
        const NrbfObject* array = graph.Find(1);
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->elementCount, c.length);
        std::vector<std::int32_t> kept;
        // Zero can stand for a filled slot because the runs expected here are at least 1 long.
        for (const NrbfValue& value : array->values)
            kept.push_back(value.kind == NrbfValue::Kind::Null ? value.slots : 0);
        EXPECT_EQ(kept, c.expected);
    }
}

TEST(NrbfReader, RefusesMalformedStreamsNamingTheFaultAndItsOffset)
{
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
        std::size_t offset;
    };
    // Builds a chain of depth objects, each the member value of the one before. Record type 1
    // borrows the layout of object 1, and the final null fills the innermost member.
    const auto nested = [](int depth) {
        Raw raw;
        raw.Header(1).Library().ObjectClass(1, "Node");
        for (int i = 2; i <= depth; ++i) raw.U8(1).I32(i).I32(1);
        raw.U8(10);
        return raw.End().bytes;
    };
    // Offsets count from the start of the stream. After the 17-byte header and the 9-byte library
    // a class record starts at 26; its id takes 27 to 30 and the name C 31 and 32, so the member
    // count is at 33, the member name a at 37, its type kind at 39 and the primitive type at 40.
    // The 21 bytes of an ObjectClass named C end at 46, so its member value starts at 47. Changing
    // the header, the library name or a class name in a row moves its offset.
    const std::vector<Case> cases = {
        {"empty input", {}, "stream header needs 1 bytes but only 0 are left", 0},
        {"no header", Raw().Library().End().bytes, "starts with a library record (type 12) instead of a stream header",
         0},
        {"version 2.0", Raw().Header(1, -1, 2, 0).End().bytes, "stream version 2.0 is not 1.0", 9},
        {"call headers", Raw().Header(1, 4).End().bytes, "carries call headers (header id 4)", 5},
        {"root id 0", Raw().Header(0).End().bytes, "root id 0 is not a positive object id", 1},
        {"no message end", Raw().Header().String(1, "x").bytes, "record type needs 1 bytes but only 0 are left", 24},
        {"unknown record type", Raw().Header().U8(99).bytes, "unknown record (type 99) cannot stand between objects",
         17},
        {"reference between objects", Raw().Header().U8(9).I32(1).bytes,
         "member-reference record (type 9) cannot stand between objects", 17},
        {"remoting call", Raw().Header().U8(21).bytes, "method-call record (type 21)", 17},
        {"string longer than the stream",
         Raw().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).bytes,
         "string needs 2147483647 bytes but only 0 are left", 27},
        {"length prefix beyond 2^31-1", Raw().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x08).bytes,
         "string has a length prefix beyond 2^31-1 bytes", 22},
        {"ill-formed UTF-8", Raw().Header().U8(6).I32(1).U8(2).U8(0xC0).U8(0x80).End().bytes,
         "string is not valid UTF-8", 22},
        {"negative member count", Raw().Header().Library().U8(5).I32(1).Str("C").I32(-1).bytes,
         "member count -1 is negative", 33},
        {"member count the stream cannot hold",
         Raw().Header().Library().U8(5).I32(1).Str("C").I32(1000000).Str("a").bytes,
         "member count 1000000 cannot fit in the 2 bytes left", 33},
        {"unknown member type kind", Raw().Header().Library().U8(5).I32(1).Str("C").I32(1).Str("a").U8(9).bytes,
         "member 'a' of 'C' has unknown type kind 9", 39},
        {"unknown primitive type", Raw().Header().Library().U8(5).I32(1).Str("C").I32(1).Str("a").U8(0).U8(4).bytes,
         "unknown primitive type 4", 40},
        {"member declared as raw String",
         Raw().Header().Library().U8(5).I32(1).Str("C").I32(1).Str("a").U8(0).U8(18).bytes,
         "declares the primitive type String", 40},
        {"unknown library", Raw().Header().IntClass(1, "C", {"a"}, 7).I32(0).End().bytes,
         "library id 7 names no library read so far", 32},
        {"library declared twice", Raw().Header().Library(2).Library(2).End().bytes, "library id 2 is declared twice",
         27},
        {"unknown class metadata", Raw().Header().U8(1).I32(1).I32(9).End().bytes,
         "refers to the class of object id 9, which has not been read", 22},
        {"object id used twice", Raw().Header().String(1, "a").String(1, "b").End().bytes,
         "object id 1 is used twice (first at byte offset 17)", 24},
        {"dangling reference", Raw().Header().Library().ObjectClass(1, "C").U8(9).I32(3).End().bytes,
         "member reference to object id 3, which the stream does not contain", 47},
        {"reference to id 0", Raw().Header().Library().ObjectClass(1, "C").U8(9).I32(0).End().bytes,
         "member reference to id 0, which is not positive", 47},
        {"missing root", Raw().Header(4).String(1, "a").End().bytes, "root object id 4 is not in the stream", 1},
        {"bytes after the end", Raw().Header().String(1, "a").End().U8(0).bytes,
         "1 bytes follow the message-end record", 25},
        {"boolean other than 0 and 1", Raw().Header().U8(15).I32(1).I32(1).U8(1).U8(2).End().bytes,
         "boolean value 2 is neither 0 nor 1", 27},
        {"array nested as a member value",
         Raw().Header().Library().ObjectClass(1, "C").U8(16).I32(2).I32(0).End().bytes,
         "array-single-object record (type 16) cannot be nested as a value; arrays must be referred to", 47},
        {"null run outside an array", Raw().Header().Library().ObjectClass(1, "C").U8(13).U8(2).End().bytes,
         "null-multiple-256 record (type 13) can only stand inside an array", 47},
        {"null run past the array's end", Raw().Header().U8(16).I32(1).I32(3).U8(10).U8(13).U8(3).End().bytes,
         "null run of 3 slots overruns the 2 slots left in the array", 27},
        {"null run of zero", Raw().Header().U8(16).I32(1).I32(3).U8(14).I32(0).End().bytes, "null run of 0 slots", 26},
        {"negative array length", Raw().Header().U8(16).I32(1).I32(-5).End().bytes, "array length -5 is negative", 22},
        {"array rank 0", Raw().Header().U8(7).I32(1).U8(2).I32(0).End().bytes, "array rank 0 is outside 1..32", 23},
        {"single array of rank 2", Raw().Header().U8(7).I32(1).U8(0).I32(2).End().bytes,
         "a single-dimension array has rank 2", 23},
        {"unknown array shape", Raw().Header().U8(7).I32(1).U8(6).End().bytes, "unknown array shape 6", 22},
        {"huge rectangular array", Raw().Header().U8(7).I32(1).U8(2).I32(2).I32(70000).I32(70000).U8(2).End().bytes,
         "array has more than 2^31-1 elements", 22},
        {"primitive array longer than the stream", Raw().Header().U8(15).I32(1).I32(50000000).U8(9).End().bytes,
         "array of 50000000 Int64 values needs at least 400000000 bytes but only 1 are left", 27},
        {"class without member types that nobody knows",
         Raw().Header().Library().U8(3).I32(1).Str("C").I32(0).I32(2).End().bytes,
         "class 'C' comes without member types and is not a class this reader knows", 26},
        {"records nested too deep", nested(NrbfReader::kMaxDepth + 3), "records nest deeper than 64 levels", 0},
    };
    for (const Case& c : cases) {
        // Names the row in a failure. The checks are nonfatal, so one failing row does not hide
        // those after it.
        SCOPED_TRACE(c.what);
        // Only NrbfError is caught; an exception of another type escapes and fails the test.
        try {
            Read(c.bytes);
            // Reached only when Read returns, and without it an accepted broken stream would pass
            // unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const NrbfError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(c.message));
            // An expected offset of 0 means that it is not compared, as in the nesting row. The
            // two rows named here are the exceptions, as their fault really lies at the first
            // byte.
            if (c.offset != 0 || std::string(c.what) == "empty input" || std::string(c.what) == "no header") {
                EXPECT_EQ(error.Offset(), c.offset);
            }
            // Checked for the nesting row as well: the offset in the text must agree with
            // Offset().
            EXPECT_THAT(error.what(), testing::HasSubstr("at byte offset " + std::to_string(error.Offset())));
        }
    }
}

TEST(NrbfReader, AcceptsNestingUpToTheLimit)
{
    Raw raw;
    raw.Header(1).Library().ObjectClass(1, "Node");
    // The root does not count as a nested level, so a chain of kMaxDepth + 1 objects just fits.
    // The refused chain in the table above has kMaxDepth + 3 objects.
    for (int i = 2; i <= NrbfReader::kMaxDepth + 1; ++i) raw.U8(1).I32(i).I32(1);
    raw.U8(10).End();
    EXPECT_EQ(Read(raw.bytes).objects.size(), static_cast<std::size_t>(NrbfReader::kMaxDepth + 1));
}
