/*
 * Checks the encoding and decoding of a GameData record against stored formatter files, streams in
 * other layouts and streams built record by record. Decoding has three outcomes here: a record, a
 * null pointer when the stream's root is something else, and an NrbfError when the stream is cut
 * short or its graph does not fit. Contents are compared as text, while layout is checked by
 * encoding again and comparing bytes. For the ill-fitting streams, GameDataStream alters the
 * schema's member list and lets the caller write the references and the records after them.
 */
#include "persistence/codec/GameDataCodec.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "persistence/codec/GameDataSchema.h"
#include "persistence/codec/NrbfWriter.h"
#include "tests/persistence/GameDataScenarios.h"
#include "tests/persistence/GameDataText.h"
#include "tests/persistence/NrbfVariantWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A missing file throws with its path, so it is not mistaken for an empty stream that fails to
// decode.
Bytes FormatterFile(const std::string& scenario)
{
    const std::string path = std::string(TALLOWBY_TEST_DATA_DIR) + "/nrbf/" + scenario + ".bin";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing test file " + path);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A null result becomes the word "nothing", so a decode that yields no record shows up as a
// readable text mismatch instead of a null dereference.
std::string TextOf(const std::shared_ptr<GameData>& data)
{
    return data ? GameDataText::Of(*data) : "nothing";
}

// A stream of one GameData record whose member list the caller may alter first. `references`
// writes the values of Item_Container and hands_Data; `trailing` the records after the GameData's.
Bytes GameDataStream(const std::function<void(NrbfClassInfo&)>& alter,
                     const std::function<void(NrbfWriter&)>& references,
                     const std::function<void(NrbfWriter&)>& trailing = {})
{
    // Object id 1 is the root record and id 2 the library, so callers number their own records
    // from 3.
    NrbfWriter out;
    out.Header(1);
    out.Library(2, GameDataSchema::LibraryName());
    NrbfClassInfo info = GameDataSchema::Info(GameDataClass::GameData, 2);
    // The change is made before the class record is written, and the loop below follows the
    // altered list. Each declared member therefore gets a value of its declared type, and a
    // refusal comes from the alteration and not from values out of step.
    alter(info);
    out.ClassWithMembersAndTypes(1, info);
    for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
        const NrbfMemberType& type = info.memberTypes[i];
        // Item_Container and hands_Data stand next to each other in the member list, at indexes 3
        // and 4. The callback therefore writes two values here, in that order, and the hands_Data
        // turn writes none.
        if (info.memberNames[i] == "Item_Container") {
            references(out);
        } else if (info.memberNames[i] == "hands_Data") {
            // written by `references` together with Item_Container
        } else if (type.binaryType != NrbfBinaryType::Primitive) {
            out.Null();
        } else if (type.primitive == NrbfPrimitive::Int64) {
            // An Int64 takes eight bytes. Writing four, as for the other numbers, would shift the
            // values of all members after it.
            out.Bits(7, 8);
        } else if (type.primitive == NrbfPrimitive::Boolean) {
            out.Boolean(false);
        } else {
            // Any remaining primitive is written as four bytes, so a member of another width would
            // need a branch of its own.
            out.Int32(0);
        }
    }
    // Records written here come after the root, so a reference to id 3 among the members points
    // forward to an object not yet read.
    if (trailing) trailing(out);
    out.MessageEnd();
    return out.Take();
}

void NoChange(NrbfClassInfo&) {}

// The default library id matches the one that GameDataStream declares, so an element type made
// here belongs to the game's own library unless a caller asks otherwise.
NrbfMemberType ClassType(const std::string& name, std::int32_t library = 2)
{
    NrbfMemberType type;
    type.binaryType = NrbfBinaryType::Class;
    type.className = name;
    type.libraryId = library;
    return type;
}

// A hands_Data array record of `length` slots holding nothing.
void EmptyHandsArray(NrbfWriter& out, std::int32_t id, std::int32_t length, const std::string& element = "Hands_Data")
{
    // There is one length for each dimension, and the empty braces below mean that no lower bounds
    // are given.
    const std::array<std::int32_t, 1> lengths{length};
    out.BinaryArray(id, NrbfArrayType::Single, lengths, {}, ClassType(element));
    out.Nulls(length);
}

}  // namespace

TEST(GameDataCodec, RoundTripsEveryScenarioWithItsSharingAndNulls)
{
    for (const std::string& name : GameDataScenarios::Names()) {
        SCOPED_TRACE(name);
        const auto data = GameDataScenarios::Build(name);
        const Bytes bytes = EncodeGameData(*data);
        const auto decoded = DecodeGameData(bytes);
        EXPECT_EQ(TextOf(decoded), GameDataText::Of(*data));
        // Encoding the decoded record again must give the same bytes, which catches differences
        // that the text form might not show.
        EXPECT_EQ(EncodeGameData(*decoded), bytes);
    }
}

// The files were written by the runtime's formatter (see tests/data/nrbf/README.md).
TEST(GameDataCodec, MatchesTheFormattersFilesByteForByte)
{
    for (const std::string& name : GameDataScenarios::Names()) {
        SCOPED_TRACE(name);
        const Bytes file = FormatterFile(name);
        const auto expected = GameDataScenarios::Build(name);
        // Both directions are checked against the stored file: first the encoder on freshly built
        // data, then the decoder, and last the encoder on what was decoded.
        EXPECT_EQ(EncodeGameData(*expected), file);
        const auto decoded = DecodeGameData(file);
        EXPECT_EQ(TextOf(decoded), GameDataText::Of(*expected));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(EncodeGameData(*decoded), file);
    }
}

TEST(GameDataCodec, KeepsSharedObjectsSharedAndEmptyTextApartFromNull)
{
    const auto data = DecodeGameData(FormatterFile("shared"));
    ASSERT_NE(data, nullptr);
    const auto& tools = *data->Item_Container;
    // Names are shared pointers, so these lines compare identity and not text: tools 0 and 2 hold
    // one string object, tool 1 another.
    EXPECT_EQ(tools[0]->item_Name, tools[2]->item_Name);
    EXPECT_NE(tools[0]->item_Name, tools[1]->item_Name);
    EXPECT_EQ(tools[1]->item_Detail, tools[2]->item_Detail);
    // The same tool stands in two slots, and decoding must not turn it into two equal copies.
    EXPECT_EQ(tools[3], tools[4]);
    ASSERT_NE(tools[3]->item_Name, nullptr);
    // An empty name must come back as an empty string object and not as a null pointer.
    EXPECT_EQ(*tools[3]->item_Name, "");
    EXPECT_EQ(tools[3]->item_Name, tools[5]->item_Name);
    // Empty lists made apart still share the one empty item array they were made with.
    EXPECT_EQ(tools[0]->item_Detail->Items(), tools[5]->item_Detail->Items());
    EXPECT_NE(tools[0]->item_Detail, tools[5]->item_Detail);
    EXPECT_EQ(tools[1]->item_Detail->at(0), tools[1]->item_Detail->at(1));
    EXPECT_EQ(data->hands_Data->at(0), data->hands_Data->at(3));

    const auto nulls = DecodeGameData(FormatterFile("nulls"));
    ASSERT_NE(nulls, nullptr);
    // Null is kept apart at three levels: a null tool in the list, a null name, and a null detail
    // list inside a tool that exists.
    EXPECT_EQ(nulls->Item_Container->at(0), nullptr);
    EXPECT_EQ(nulls->Item_Container->at(1)->item_Name, nullptr);
    EXPECT_EQ(nulls->Item_Container->at(1)->item_Detail, nullptr);
    EXPECT_EQ(nulls->Item_Container->Capacity(), 8);

    const auto none = DecodeGameData(FormatterFile("null_members"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->Item_Container, nullptr);
    EXPECT_EQ(none->hands_Data, nullptr);
}

// A few hundred bytes may declare a list of two billion slots or a hands array whose one filled slot
// comes after a run of two billion nulls. Only the filled slots are kept, and the capacity stays a
// number, so the file decodes in the memory its records take and writes back unchanged.
TEST(GameDataCodec, KeepsHugeCapacitiesAndNullRunsAsCountsAndWritesThemBack)
{
    // This is the largest 32-bit signed value, 2147483647, so the last valid index is 2147483646.
    constexpr std::int32_t kSlots = 0x7FFFFFFF;
    auto data = std::make_shared<GameData>();
    auto tool = std::make_shared<Item_Container>();
    tool->item_Name = std::make_shared<std::string>("Crowbar");
    // One slot fewer than the tool array, so the two capacities cannot be confused in the checks
    // below.
    tool->item_Detail = std::make_shared<DotNetList<Item_Detail>>(kSlots - 1);
    tool->item_Detail->Add(std::make_shared<Item_Detail>(Item_Detail{true, 5}));
    // Slots past a list's count may hold objects; the last one of the array does here.
    auto tools = std::make_shared<DotNetArray<Item_Container>>(static_cast<std::size_t>(kSlots));
    tools->Set(0, tool);
    tools->Set(kSlots - 1, std::make_shared<Item_Container>());
    // The count is 1 and the version 9, so the object in the last slot lies past the count and
    // must still survive.
    data->Item_Container = std::make_shared<Item_ContainerList>(tools, 1, 9);
    data->hands_Data = std::make_shared<DotNetArray<Hands_Data>>(static_cast<std::size_t>(kSlots));
    data->hands_Data->Set(kSlots - 1, std::make_shared<Hands_Data>(Hands_Data{true}));

    const Bytes bytes = EncodeGameData(*data);
    EXPECT_LT(bytes.size(), 2000u);  // runs of nulls, not a record per slot
    const auto decoded = DecodeGameData(bytes);
    ASSERT_NE(decoded, nullptr);
    const auto& list = *decoded->Item_Container;
    EXPECT_EQ(list.Capacity(), kSlots);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Version(), 9);
    ASSERT_EQ(list.Items()->Filled().size(), 2u);
    // Filled entry 0 is the tool in slot 0, and entry 1 is the object in the last slot, with the
    // whole null run between them.
    EXPECT_EQ(list.Items()->Filled()[1].index, kSlots - 1);
    EXPECT_EQ(*list[0]->item_Name, "Crowbar");
    // This is the last slot of the null run, so a run restored one slot too short or too long
    // would show here or in the check on the filled entry.
    EXPECT_EQ(list.Items()->at(kSlots - 2), nullptr);
    const auto& skins = *list[0]->item_Detail;
    EXPECT_EQ(skins.Capacity(), kSlots - 1);
    EXPECT_EQ(skins.Count(), 1);
    EXPECT_EQ(skins.Items()->Filled().size(), 1u);
    EXPECT_EQ(skins[0]->Item_Price, 5);
    EXPECT_EQ(decoded->hands_Data->size(), static_cast<std::size_t>(kSlots));
    ASSERT_EQ(decoded->hands_Data->Filled().size(), 1u);
    EXPECT_TRUE(decoded->hands_Data->at(kSlots - 1)->isHandUnlocked);
    EXPECT_EQ(EncodeGameData(*decoded), bytes);
    // The copy must also carry the capacities, the version and the slot past the count, or its
    // bytes would differ.
    EXPECT_EQ(EncodeGameData(*DeepCopy(*decoded)), bytes);
}

TEST(GameDataCodec, ReadsStreamsLaidOutByOtherWriters)
{
    struct Case {
        const char* what;
        NrbfVariant variant;
    };
    const std::vector<Case> cases = {
        {"objects before the records that refer to them", {.rootLast = true}},
        {"objects nested where first referred to", {.inlineObjects = true}},
        {"ids spaced out, library id first", {.firstId = 1000, .idStep = 7, .libraryId = 3}},
        {"classes without member types", {.untyped = true}},
        {"nested classes without member types", {.inlineObjects = true, .untyped = true}},
        {"members declared as Object", {.objectDeclared = true}},
        {"lists in a library named mscorlib", {.mscorlibLists = true}},
        {"every empty slot its own null record", {.rootLast = true, .singleNulls = true}},
    };
    for (const Case& c : cases) {
        // These scenarios run against each variant, which puts shared objects, nulls, null runs
        // and spare capacity through every layout in the table.
        for (const char* scenario : {"typical", "shared", "nulls", "null_runs", "capacity"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + scenario);
            const auto data = GameDataScenarios::Build(scenario);
            const auto decoded = DecodeGameData(NrbfVariantWriter::Write(*data, c.variant));
            EXPECT_EQ(TextOf(decoded), GameDataText::Of(*data));
            if (decoded) {
                // The source layout is not remembered: whatever form the stream had, encoding the
                // result gives the same bytes as encoding the original data. The guard avoids
                // dereferencing a null result that the text check has already reported.
                EXPECT_EQ(EncodeGameData(*decoded), EncodeGameData(*data));
            }
        }
    }
}

TEST(GameDataCodec, ThrowsCleanlyForEveryTruncationOfAFile)
{
    for (const char* name : {"typical", "shared", "unicode", "null_runs"}) {
        const Bytes file = FormatterFile(name);
        // Lengths run from the empty stream up to one byte short of the file, so even a stream
        // that lacks just its final byte must be refused. The error has to be an NrbfError; a
        // different exception from a container or an allocation would fail the test.
        for (std::size_t length = 0; length < file.size(); ++length) {
            const Bytes prefix(file.begin(), file.begin() + static_cast<long>(length));
            EXPECT_THROW(DecodeGameData(prefix), NrbfError) << name << " cut to " << length << " bytes";
        }
    }
}

// These streams are complete and readable, so the answer is a null pointer and not an error. Each
// has a root that is not the game's own GameData class.
TEST(GameDataCodec, DecodesAStreamWhoseRootIsNotTheRecordToNothing)
{
    const auto hands = [] {
        NrbfWriter out;
        out.Header(1);
        out.Library(2, GameDataSchema::LibraryName());
        out.ClassWithMembersAndTypes(1, GameDataSchema::Info(GameDataClass::Hands_Data, 2));
        out.Boolean(true);
        out.MessageEnd();
        return out.Take();
    };
    // The class name matches but the library does not, so the name alone must not be enough. The
    // class declares no members, so no values follow its record.
    const auto foreignGameData = [] {
        NrbfWriter out;
        out.Header(1);
        out.Library(2, "OtherGame, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
        NrbfClassInfo info;
        info.name = "GameData";
        info.libraryId = 2;
        out.ClassWithMembersAndTypes(1, info);
        out.MessageEnd();
        return out.Take();
    };
    const auto string = [] {
        NrbfWriter out;
        out.Header(1);
        // The text equals the class name, yet the root is a string object and must not be taken
        // for the record.
        out.String(1, "GameData");
        out.MessageEnd();
        return out.Take();
    };
    const auto list = [] {
        NrbfWriter out;
        out.Header(1);
        out.Library(2, GameDataSchema::LibraryName());
        out.ClassWithMembersAndTypes(1, GameDataSchema::Info(GameDataClass::DetailList, 2));
        // The list's item array is a forward reference to id 3, followed by a size and a version
        // of 0. The empty array itself comes after the list record.
        out.MemberReference(3);
        out.Int32(0);
        out.Int32(0);
        const std::array<std::int32_t, 1> lengths{0};
        out.BinaryArray(3, NrbfArrayType::Single, lengths, {}, ClassType("Item_Detail"));
        out.MessageEnd();
        return out.Take();
    };
    const auto bytes = [] {
        const Bytes b = {0x00, 0x01, 0,    0,    0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0,    0,    0,    0,
                         0,    0,    0x0F, 0x01, 0, 0,    0,    0x02, 0,    0,    0, 0x02, 0xAB, 0xCD, 0x0B};
        return b;
    };
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"a Hands_Data", hands()}, {"GameData of another library", foreignGameData()},
        {"a string", string()},    {"a list", list()},
        {"a byte array", bytes()},
    };
    for (const auto& [what, stream] : cases) EXPECT_EQ(DecodeGameData(stream), nullptr) << what;
}

TEST(GameDataCodec, RefusesGraphsThatDoNotFitTheRecords)
{
    struct Case {
        const char* what;
        Bytes bytes;
        // Only a part of the error text, which the thrown message must contain.
        const char* message;
    };
    // Used where the member list itself is at fault, so that the two references are plain nulls
    // and cannot cause the refusal.
    const auto nullRefs = [](NrbfWriter& out) {
        out.Null();
        out.Null();
    };
    // The null is for Item_Container, which comes first; the reference is for hands_Data and needs
    // a record with id 3 among the trailing ones.
    const auto handsRef = [](NrbfWriter& out) {
        out.Null();
        out.MemberReference(3);
    };
    const auto listRef = [](NrbfWriter& out) {
        out.MemberReference(3);
        out.Null();
    };
    const auto listRecord = [](GameDataClass type, std::int32_t size, bool withArray) {
        // Capture by value is needed because the returned function runs after listRecord has
        // returned. It writes a list with id 3 and, if asked, its item array with id 4.
        return [=](NrbfWriter& out) {
            out.ClassWithMembersAndTypes(3, GameDataSchema::Info(type, 2));
            if (withArray)
                out.MemberReference(4);
            else
                out.Null();
            out.Int32(size);
            out.Int32(0);
            if (withArray) {
                // The array has four slots, so a size of 5 is one too many for it, while 0 fits.
                const std::array<std::int32_t, 1> lengths{4};
                out.BinaryArray(4, NrbfArrayType::Single, lengths, {},
                                ClassType(type == GameDataClass::ContainerList ? "Item_Container" : "Item_Detail"));
                out.Nulls(4);
            }
        };
    };
    const std::vector<Case> cases = {
        {"a member missing",
         GameDataStream(
             [](NrbfClassInfo& info) {
                 // Names and types are parallel lists read by one index, so both must shrink
                 // together. The last member is the one the expected message names.
                 info.memberNames.pop_back();
                 info.memberTypes.pop_back();
             },
             nullRefs),
         "GameData lacks the member 'All_GiftUnlocked'"},
        {"a member the record lacks",
         GameDataStream(
             [](NrbfClassInfo& info) {
                 info.memberNames.push_back("Bonus");
                 // The type is borrowed from member 0, Cash, so GameDataStream can write an
                 // ordinary value for the extra member.
                 info.memberTypes.push_back(info.memberTypes[0]);
             },
             nullRefs),
         "GameData has a member 'Bonus' that the record does not have"},
        {"a member twice",
         GameDataStream(
             [](NrbfClassInfo& info) {
                 info.memberNames.push_back("Cash");
                 info.memberTypes.push_back(info.memberTypes[0]);
             },
             nullRefs),
         "GameData has the member 'Cash' twice"},
        {"Cash as Int64",
         GameDataStream([](NrbfClassInfo& info) { info.memberTypes[0].primitive = NrbfPrimitive::Int64; }, nullRefs),
         "GameData.Cash is declared with a type other than the record's"},
        {"the tool list declared as the skin list",
         GameDataStream(
             [](NrbfClassInfo& info) {
                 // Index 3 is Item_Container. Both references are null here, so the declared type
                 // alone must cause the refusal.
                 info.memberTypes[3].className = GameDataSchema::ClassName(GameDataClass::DetailList);
             },
             nullRefs),
         "GameData.Item_Container is declared with a type other than the record's"},
        {"hands declared in another library",
         GameDataStream([](NrbfClassInfo& info) { info.memberTypes[4].libraryId = 9; }, [](NrbfWriter&) {}),
         "library id 9 names no library read so far"},
        {"hands referring to a string",
         GameDataStream(NoChange, handsRef, ([](NrbfWriter& out) { out.String(3, "x"); })),
         "GameData.hands_Data refers to a string (object id 3) where an array of Hands_Data belongs"},
        {"hands as an array of skins",
         GameDataStream(NoChange, handsRef, ([](NrbfWriter& out) { EmptyHandsArray(out, 3, 2, "Item_Detail"); })),
         "where an array of Hands_Data belongs"},
        {"hands as an object array", GameDataStream(NoChange, handsRef, ([](NrbfWriter& out) {
                                                        // The element type is left open in this kind of
                                                        // array, and it is refused although its one slot is
                                                        // null.
                                                        out.ArraySingleObject(3, 1);
                                                        out.Null();
                                                    })),
         "where an array of Hands_Data belongs"},
        {"hands as a two-dimensional array", GameDataStream(NoChange, handsRef, ([](NrbfWriter& out) {
                                                                // One by one gives a single slot, so the element
                                                                // count is no reason to refuse it; the number of
                                                                // dimensions is.
                                                                const std::array<std::int32_t, 2> lengths{1, 1};
                                                                out.BinaryArray(3, NrbfArrayType::Rectangular, lengths,
                                                                                {}, ClassType("Hands_Data"));
                                                                out.Null();
                                                            })),
         "where an array of Hands_Data belongs"},
        {"hands with a lower bound", GameDataStream(NoChange, handsRef, ([](NrbfWriter& out) {
                                                        const std::array<std::int32_t, 1> lengths{1};
                                                        // The array is one-dimensional with the right
                                                        // element type, and just its first index of 1 sets
                                                        // it apart from an accepted one.
                                                        const std::array<std::int32_t, 1> bounds{1};
                                                        out.BinaryArray(3, NrbfArrayType::SingleOffset, lengths, bounds,
                                                                        ClassType("Hands_Data"));
                                                        out.Null();
                                                    })),
         "where an array of Hands_Data belongs"},
        {"a hand that is a string", GameDataStream(NoChange, handsRef, ([](NrbfWriter& out) {
                                                       const std::array<std::int32_t, 1> lengths{1};
                                                       out.BinaryArray(3, NrbfArrayType::Single, lengths, {},
                                                                       ClassType("Hands_Data"));
                                                       // The string is written in place as the array's
                                                       // element, so the expected message gives its
                                                       // position, hands_Data[0], and its own id 4.
                                                       out.String(4, "hand");
                                                   })),
         "GameData.hands_Data[0] refers to a string (object id 4) where Hands_Data belongs"},
        {"a hand that is a boxed Int32", GameDataStream(NoChange, handsRef, ([](NrbfWriter& out) {
                                                            const std::array<std::int32_t, 1> lengths{1};
                                                            out.BinaryArray(3, NrbfArrayType::Single, lengths, {},
                                                                            ClassType("Hands_Data"));
                                                            // A primitive value carries no object id, so the
                                                            // expected message names its type instead of an id.
                                                            out.MemberPrimitiveTyped(NrbfPrimitive::Int32, 5);
                                                        })),
         "GameData.hands_Data[0] holds a Int32 where an object belongs"},
        {"the tool list referring to the hands",
         GameDataStream(
             NoChange,
             [](NrbfWriter& out) {
                 // Both members refer to the same hands array. That suits hands_Data, so the
                 // expected message is about Item_Container.
                 out.MemberReference(3);
                 out.MemberReference(3);
             },
             [](NrbfWriter& out) { EmptyHandsArray(out, 3, 1); }),
         "GameData.Item_Container refers to an array (object id 3) where "
         "System.Collections.Generic.List`1[[Item_Container"},
        {"the tool list as a skin list",
         GameDataStream(NoChange, listRef, (listRecord(GameDataClass::DetailList, 0, true))),
         "GameData.Item_Container refers to an instance of 'System.Collections.Generic.List`1[[Item_Detail"},
        {"a list counting more than its array holds",
         GameDataStream(NoChange, listRef, (listRecord(GameDataClass::ContainerList, 5, true))),
         "GameData.Item_Container counts 5 elements in an item array of 4"},
        {"a list with a negative count",
         GameDataStream(NoChange, listRef, (listRecord(GameDataClass::ContainerList, -1, true))),
         "GameData.Item_Container counts -1 elements"},
        {"a list without an item array",
         GameDataStream(NoChange, listRef, (listRecord(GameDataClass::ContainerList, 0, false))),
         "GameData.Item_Container is a list without an item array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text of the error matters as well as its type, so it is caught here and not checked
        // with EXPECT_THROW. If decoding returns, the failure line prints what came out.
        try {
            const auto data = DecodeGameData(c.bytes);
            ADD_FAILURE() << "no error; decoded " << TextOf(data);
        } catch (const NrbfError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(c.message));
        }
    }
}

TEST(GameDataCodec, WritesIllFormedNamesAsReplacementCharacters)
{
    GameData data;
    data.Item_Container = std::make_shared<Item_ContainerList>();
    auto tool = std::make_shared<Item_Container>();
    // The byte FF cannot occur in UTF-8. The literal is split after it because "b" and "a" are hex
    // digits and would otherwise be read as part of the escape.
    tool->item_Name = std::make_shared<std::string>("Crow\xFF"
                                                    "bar");
    data.Item_Container->Add(tool);
    const auto decoded = DecodeGameData(EncodeGameData(data));
    ASSERT_NE(decoded, nullptr);
    // The one bad byte becomes one replacement character, and the letters on both sides stay as
    // they were.
    EXPECT_EQ(*decoded->Item_Container->at(0)->item_Name, "Crow\uFFFDbar");
}
