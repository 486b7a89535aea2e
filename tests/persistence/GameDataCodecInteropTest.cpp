// The codec against the managed runtime's own binary formatter, run under Mono through
// interop/NrbfPeer.cs: each side reads what the other writes, with equal content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "persistence/codec/GameDataCodec.h"
#include "tests/persistence/GameDataScenarios.h"
#include "tests/persistence/GameDataText.h"
#include "tests/persistence/MonoPeer.h"
#include "tests/persistence/NrbfVariantWriter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// A missing file throws instead of reading as empty, so two absent outputs cannot compare equal.
Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("missing " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Line ends at the end of the file are dropped, so a final newline in the peer's output does not
// count as a difference in content.
std::string ReadText(const fs::path& path)
{
    const Bytes bytes = ReadFile(path);
    std::string text(bytes.begin(), bytes.end());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The key becomes the first part of a file name, and both the suite setup and the layout test walk
// this map, so a new entry is written and checked without further changes.
const std::map<std::string, NrbfVariant>& Variants()
{
    static const std::map<std::string, NrbfVariant> variants = {
        {"root_last", {.rootLast = true}},
        {"nested", {.inlineObjects = true}},
        {"spaced_ids", {.firstId = 1000, .idStep = 7, .libraryId = 3}},
        {"untyped", {.untyped = true}},
        {"object_members", {.objectDeclared = true}},
        {"mscorlib_lists", {.mscorlibLists = true}},
        {"single_nulls", {.rootLast = true, .singleNulls = true}},
    };
    return variants;
}

// Setup writes one file for each pairing of these scenarios with a variant, and the layout test
// reads the same pairings back.
const char* const kVariantScenarios[] = {"typical", "shared", "nulls"};

}  // namespace

// Suite setup writes all input files, queues the peer's commands and runs them once. The tests
// then just read and compare files in dir_, so they do not depend on each other's order.
class GameDataCodecInterop : public testing::Test {
protected:
    // One Mono run for the whole suite: Mono starts slowly, the work itself is quick.
    static void SetUpTestSuite()
    {
        // Returning early leaves dir_ empty and a reason in skipReason_, which SetUp turns into a
        // skip or a failure for each test.
        if (!MonoPeer::Available(skipReason_)) return;
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable string.
        // An empty TMPDIR counts as unset.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tallowby-nrbf-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir_ = pattern;
        std::vector<std::vector<std::string>> commands;
        for (const std::string& name : GameDataScenarios::Names()) {
            const auto data = GameDataScenarios::Build(name);
            // Our file must be on disk before the batch runs, because the dump-to and rewrite
            // commands below take it as input.
            WriteFile(dir_ / (name + ".ours.bin"), EncodeGameData(*data));
            commands.push_back({"text", name, (dir_ / (name + ".text")).string()});
            commands.push_back({"write", name, (dir_ / (name + ".mono.bin")).string()});
            commands.push_back(
                {"dump-to", (dir_ / (name + ".ours.bin")).string(), (dir_ / (name + ".ours.text")).string()});
            commands.push_back(
                {"rewrite", (dir_ / (name + ".ours.bin")).string(), (dir_ / (name + ".ours.again.bin")).string()});
        }
        for (const auto& [variant, options] : Variants()) {
            for (const char* scenario : kVariantScenarios) {
                // For example, variant "nested" with scenario "shared" gives nested.shared.bin as
                // input and nested.shared.text as the peer's answer.
                const std::string stem = variant + "." + scenario;
                WriteFile(dir_ / (stem + ".bin"),
                          NrbfVariantWriter::Write(*GameDataScenarios::Build(scenario), options));
                commands.push_back({"dump-to", (dir_ / (stem + ".bin")).string(), (dir_ / (stem + ".text")).string()});
            }
        }
        MonoPeer::Batch(commands, dir_);
    }

    static void TearDownTestSuite()
    {
        // The folder is empty when setup returned early, and then there is nothing to remove.
        if (!dir_.empty()) fs::remove_all(dir_);
        dir_.clear();
    }

    void SetUp() override
    {
        if (skipReason_.empty()) return;
        // Both macros return from SetUp, and GoogleTest then leaves out the test body, so no test
        // looks for files that were not produced.
        if (MonoPeer::Required()) FAIL() << skipReason_ << " (CI=true: these tests must run)";
        GTEST_SKIP() << skipReason_;
    }

    static std::string skipReason_;
    static fs::path dir_;
};

std::string GameDataCodecInterop::skipReason_;
fs::path GameDataCodecInterop::dir_;

// The other text comparisons rest on this one: they take our own build of a scenario as the
// expected content for what the peer reads.
TEST_F(GameDataCodecInterop, BothSidesBuildTheSameScenarios)
{
    for (const std::string& name : GameDataScenarios::Names())
        EXPECT_EQ(ReadText(dir_ / (name + ".text")), GameDataText::Of(*GameDataScenarios::Build(name))) << name;
}

TEST_F(GameDataCodecInterop, WritesTheFormattersBytesExactly)
{
    for (const std::string& name : GameDataScenarios::Names())
        EXPECT_EQ(ReadFile(dir_ / (name + ".ours.bin")), ReadFile(dir_ / (name + ".mono.bin"))) << name;
}

TEST_F(GameDataCodecInterop, RuntimeReadsWhatWeWriteWithEqualContent)
{
    for (const std::string& name : GameDataScenarios::Names())
        EXPECT_EQ(ReadText(dir_ / (name + ".ours.text")), GameDataText::Of(*GameDataScenarios::Build(name))) << name;
}

TEST_F(GameDataCodecInterop, RuntimeWritesOurFilesBackUnchanged)
{
    for (const std::string& name : GameDataScenarios::Names()) {
        // The message operand is evaluated only when the assertion fails, so ReadText does not
        // throw over an error file that is not there.
        ASSERT_FALSE(fs::exists(dir_ / (name + ".ours.again.bin.error")))
            << ReadText(dir_ / (name + ".ours.again.bin.error"));
        EXPECT_EQ(ReadFile(dir_ / (name + ".ours.again.bin")), ReadFile(dir_ / (name + ".ours.bin"))) << name;
    }
}

TEST_F(GameDataCodecInterop, ReadsWhatTheRuntimeWritesAndWritesItBackByteForByte)
{
    for (const std::string& name : GameDataScenarios::Names()) {
        SCOPED_TRACE(name);
        const Bytes file = ReadFile(dir_ / (name + ".mono.bin"));
        const auto decoded = DecodeGameData(file);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(GameDataText::Of(*decoded), GameDataText::Of(*GameDataScenarios::Build(name)));
        // Equal text alone would not show a changed layout; equal bytes also require that the
        // decoded data kept what the encoder needs to repeat the file.
        EXPECT_EQ(EncodeGameData(*decoded), file);
    }
}

// The other writers' layouts the reader accepts are ones the runtime accepts too, with the same result.
TEST_F(GameDataCodecInterop, RuntimeAgreesOnStreamsOfOtherLayouts)
{
    for (const auto& entry : Variants()) {
        for (const char* scenario : kVariantScenarios) {
            const std::string stem = entry.first + "." + scenario;
            const auto decoded = DecodeGameData(ReadFile(dir_ / (stem + ".bin")));
            ASSERT_NE(decoded, nullptr) << stem;
            // Bytes are not compared here, since these layouts differ on purpose from the one our
            // encoder writes. The peer's reading and ours must agree on content.
            EXPECT_EQ(ReadText(dir_ / (stem + ".text")), GameDataText::Of(*decoded)) << stem;
        }
    }
}
