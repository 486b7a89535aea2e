#include "persistence/codec/GameDataFastDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "persistence/codec/GameDataCodec.h"
#include "persistence/codec/GameDataSchema.h"
#include "persistence/codec/NrbfWriter.h"
#include "tests/persistence/GameDataScenarios.h"
#include "tests/persistence/GameDataText.h"
#include "tests/persistence/NrbfVariantWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing test file " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// What a decoder makes of the bytes: the record's text, "nothing", or its error.
template <class Decode>
std::string Outcome(const Bytes& bytes, Decode decode, std::shared_ptr<GameData>* record = nullptr)
{
    try {
        const auto data = decode(bytes);
        if (record) *record = data;
        return data ? GameDataText::Of(*data) : "nothing";
    } catch (const NrbfError& e) {
        return "error at " + std::to_string(e.Offset()) + ": " + e.what();
    }
}

std::string General(const Bytes& bytes) { return Outcome(bytes, DecodeGameDataGeneral); }
std::string Decoded(const Bytes& bytes) { return Outcome(bytes, DecodeGameData); }

// True when the direct path took the bytes; a record it returns must be the general reader's, with
// the same sharing (the encoding numbers shared objects once).
bool Agrees(const Bytes& bytes, const std::string& what)
{
    std::shared_ptr<GameData> general;
    const std::string text = Outcome(bytes, DecodeGameDataGeneral, &general);
    const auto fast = GameDataFastDecoder::TryDecode(bytes);
    if (!fast) return false;
    EXPECT_EQ(GameDataText::Of(*fast), text) << what;
    if (general) {
        EXPECT_EQ(EncodeGameData(*fast), EncodeGameData(*general)) << what;
    }
    return true;
}

std::vector<std::filesystem::path> DataFiles()
{
    std::vector<std::filesystem::path> files;
    for (const char* folder : {TALLOWBY_TEST_DATA_DIR "/nrbf", TALLOWBY_TEST_DATA_DIR "/../persistence/data"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(GameDataFastDecoder, TakesEveryStreamTheGameAndTheFormatterWrite)
{
    for (const std::string& name : GameDataScenarios::Names()) {
        SCOPED_TRACE(name);
        const Bytes written = EncodeGameData(*GameDataScenarios::Build(name));
        const Bytes file = ReadFile(std::string(TALLOWBY_TEST_DATA_DIR) + "/nrbf/" + name + ".bin");
        EXPECT_TRUE(Agrees(written, "written by the game"));
        EXPECT_TRUE(Agrees(file, "written by the formatter"));
        EXPECT_EQ(Decoded(file), General(file));
        const auto fast = GameDataFastDecoder::TryDecode(file);
        ASSERT_NE(fast, nullptr);
        EXPECT_EQ(GameDataText::Of(*fast), GameDataText::Of(*GameDataScenarios::Build(name)));
    }
}

// Every data file, and each of them changed byte by byte, cut short and lengthened: the direct path
// never takes what the general reader refuses, never returns another record, and takes the
// changes that leave the layout as it was (a changed count, price or flag).
TEST(GameDataFastDecoder, AgreesWithTheGeneralReaderOnEveryFileAndEveryChangeOfOne)
{
    std::size_t taken = 0, inputs = 0;
    for (const auto& path : DataFiles()) {
        const Bytes file = ReadFile(path);
        const std::string name = path.filename().string();
        Agrees(file, name);
        EXPECT_EQ(Decoded(file), General(file)) << name;
        const bool stream = path.extension() == ".bin";
        // The formatter's files in full; the others' first bytes, which decide their fate.
        const std::size_t positions = stream ? file.size() : std::min<std::size_t>(file.size(), 64);
        for (std::size_t i = 0; i < positions; ++i) {
            for (std::uint8_t change : {0x01, 0x80, 0xFF}) {
                Bytes changed = file;
                changed[i] ^= change;
                taken += Agrees(changed, name + " byte " + std::to_string(i) + " ^ " + std::to_string(change));
                ++inputs;
            }
            Bytes cut(file.begin(), file.begin() + static_cast<long>(i));
            taken += Agrees(cut, name + " cut to " + std::to_string(i));
            Bytes longer = file;
            longer.insert(longer.begin() + static_cast<long>(i), std::uint8_t{0});
            taken += Agrees(longer, name + " with a zero byte put in at " + std::to_string(i));
            inputs += 2;
        }
        Bytes trailing = file;
        trailing.push_back(0);
        EXPECT_FALSE(GameDataFastDecoder::TryDecode(trailing)) << name << " with a byte after its end";
    }
    EXPECT_GT(inputs, 40000u);
    // Values changed inside integers, floats and strings keep the layout: many are taken.
    EXPECT_GT(taken, 2000u);
}

// Streams of other writers go to the general reader, which reads them to the same record.
TEST(GameDataFastDecoder, LeavesOtherLayoutsToTheGeneralReader)
{
    const std::vector<NrbfVariant> variants = {
        {.rootLast = true},
        {.inlineObjects = true},
        {.firstId = 1000, .idStep = 7, .libraryId = 3},
        {.untyped = true},
        {.objectDeclared = true},
        {.mscorlibLists = true},
        {.rootLast = true, .singleNulls = true},
    };
    for (const char* scenario : {"typical", "shared", "nulls", "null_runs"}) {
        const auto data = GameDataScenarios::Build(scenario);
        for (std::size_t v = 0; v < variants.size(); ++v) {
            const Bytes bytes = NrbfVariantWriter::Write(*data, variants[v]);
            const std::string what = std::string(scenario) + " variant " + std::to_string(v);
            Agrees(bytes, what);
            EXPECT_EQ(Decoded(bytes), General(bytes)) << what;
            EXPECT_EQ(Decoded(bytes), GameDataText::Of(*data)) << what;
        }
    }
    // Written in the game's order but with nulls and references the game never writes there.
    const auto listWithoutArray = [] {
        NrbfWriter out;
        out.Header(1);
        out.Library(2, GameDataSchema::LibraryName());
        out.ClassWithMembersAndTypes(1, GameDataSchema::Info(GameDataClass::GameData, 2));
        for (int i = 0; i < 3; ++i) out.Int32(i);
        out.MemberReference(3);
        out.Null();
        for (int i = 0; i < 3; ++i) out.Int32(i);
        out.Single(0.5f);
        out.Boolean(true);
        out.ClassWithMembersAndTypes(3, GameDataSchema::Info(GameDataClass::ContainerList, 2));
        out.Null();
        out.Int32(0);
        out.Int32(0);
        out.MessageEnd();
        return out.Take();
    }();
    EXPECT_FALSE(GameDataFastDecoder::TryDecode(listWithoutArray));
    EXPECT_EQ(Decoded(listWithoutArray).substr(0, 9), "error at ");
    EXPECT_EQ(Decoded(listWithoutArray), General(listWithoutArray));
}
