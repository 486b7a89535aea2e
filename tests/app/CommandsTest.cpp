/*
 * Runs the save, prefs and validate commands in-process against a temporary data folder and checks
 * exit code, output, messages and the files left behind. Tests put a save or preference store in
 * place, call a command through the fixture, then read its output or the file again. Exit code 0
 * means done, 1 a failed command, and 2 input that cannot be used, such as a locked data folder or
 * a missing content folder. A refused command must also leave the existing files as they were, so
 * several tests compare bytes before and after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <utility>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DataFolderLock.h"
#include "persistence/GameDataJson.h"
#include "persistence/codec/GameDataCodec.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "tests/persistence/GameDataScenarios.h"

namespace {

// Gives each test its own data folder, named after the process and the test, so tests running side
// by side do not meet. SetUp also clears what an interrupted run with the same name may have left.
struct CommandsTest : ::testing::Test {
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tallowby-cmd-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Adds the fixture's folder to every command, so a test cannot touch the user's real data by
    // leaving the option out. Both streams are emptied first: after a call they hold the text of
    // that run only. A command not listed in the switch gives -1, which is none of the exit codes
    // expected here.
    int Run(std::vector<std::string> args) {
        args.push_back("--data-dir");
        args.push_back(dir.string());
        out.str("");
        err.str("");
        auto cl = CommandLine::Parse(args);
        switch (cl.command) {
            case CommandLine::Command::SaveDump: return Commands::SaveDump(cl, out, err);
            case CommandLine::Command::SaveWrite: return Commands::SaveWrite(cl, out, err);
            case CommandLine::Command::PrefsDump: return Commands::PrefsDump(cl, out, err);
            default: return -1;
        }
    }
    std::filesystem::path dir;
    std::ostringstream out, err;
};

// Each file was written by the runtime's formatter from the scenario of the same name; the dump
// must show that scenario's content whole. Ordered JSON compares keys in order, so the field order
// is checked too.
TEST_F(CommandsTest, SaveDumpPrintsTheWholeContentOfEveryMonoWrittenFile) {
    // One name selects both the stored file and the scenario built in code, so a new scenario
    // needs a file of the same name.
    for (const std::string& name : GameDataScenarios::Names()) {
        SCOPED_TRACE(name);
        std::filesystem::copy_file(std::string(TALLOWBY_TEST_DATA_DIR) + "/nrbf/" + name + ".bin", dir / "Pellworth.Data",
                                   std::filesystem::copy_options::overwrite_existing);
        // Stops at a failed dump, since its output would not be worth parsing.
        ASSERT_EQ(Run({"save", "dump"}), 0) << err.str();
        EXPECT_EQ(nlohmann::ordered_json::parse(out.str()), GameDataJson::ToJson(*GameDataScenarios::Build(name)));
    }
    // The expected side comes from the same ToJson, so a few values are checked as literals too.
    std::filesystem::copy_file(std::string(TALLOWBY_TEST_DATA_DIR) + "/nrbf/typical.bin", dir / "Pellworth.Data",
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(Run({"save", "dump"}), 0) << err.str();
    auto typical = nlohmann::ordered_json::parse(out.str());
    // The first key of an ordered document is the first one printed, so this pins where the record
    // starts.
    EXPECT_EQ(typical.begin().key(), "Cash");
    EXPECT_EQ(typical["Cash"], 1250);
    EXPECT_EQ(typical["Item_Container"][2]["item_Name"], "Glass Cutter");
    EXPECT_EQ(typical["Item_Container"][2]["item_Detail"][4]["Item_Price"], 1200);
    EXPECT_EQ(typical["hands_Data"].size(), 5u);
}

TEST_F(CommandsTest, SaveWriteThenDumpRoundTripsAndBadInputIsRefused) {
    // The null in item_Detail is an empty slot, which must come back as null and not be dropped.
    // 0.25 is exact in binary, so it survives being stored as a float and the documents can be
    // compared for equality.
    nlohmann::ordered_json doc = {{"Cash", 12}, {"selectedMainItemIndex", 0}, {"equipped_Skin_Index", 0},
                                  {"Item_Container", {{{"item_Name", "Crowbar"}, {"selectedSkinItemIndex", 0},
                                                       {"item_Detail", {{{"Is_Item_Unlocked", true}, {"Item_Price", 0}}, nullptr}}}}},
                                  {"hands_Data", {{{"isHandUnlocked", true}}}}, {"currentHandIndex", 0}, {"selectedHandIndex", 0},
                                  {"lastBuyHand", 0}, {"currentHandValue", 0.25}, {"All_GiftUnlocked", false}};
    std::ofstream(dir / "in.json") << doc.dump();
    ASSERT_EQ(Run({"save", "write", (dir / "in.json").string()}), 0) << err.str();
    ASSERT_EQ(Run({"save", "dump"}), 0) << err.str();
    EXPECT_EQ(nlohmann::ordered_json::parse(out.str()), doc);

    // The valid save just written is the reference: each refused write below must leave exactly
    // these bytes.
    const auto before = engine::AtomicFile::Read(dir / "Pellworth.Data");
    // Each with the path of the value the message must name.
    const auto with = [](const std::string& field, const std::string& value,
                         std::string text = R"({"Cash": 0, "selectedMainItemIndex": 0, "equipped_Skin_Index": 0, "Item_Container": [{"item_Name": "A", "selectedSkinItemIndex": 0, "item_Detail": [{"Is_Item_Unlocked": true, "Item_Price": 0}]}], "hands_Data": null, "currentHandIndex": 0, "selectedHandIndex": 0, "lastBuyHand": 0, "currentHandValue": 0, "All_GiftUnlocked": false})") {
        // Replaces one plain value in a complete record: the old value runs from after the key to
        // the next comma or closing brace, so "Cash": 0 becomes "Cash": 4294967296. The key must
        // be spaced as in the text, and its first occurrence is taken. The text is a parameter so
        // that calls can be nested to change two fields.
        const std::string key = "\"" + field + "\": ";
        const auto at = text.find(key) + key.size();
        return text.replace(at, text.find_first_of(",}", at) - at, value);
    };
    // The integers are values that a careless cast to 32 bits would let through: 4294967296 would
    // become 0 and 18446744073709551615 would become -1. 2147483648 and -2147483649 are each one
    // past the range. 1e39 is a valid double but larger than any float, and "nan" in small letters
    // is not the accepted spelling. Text that is not JSON has no field to name, so its row only
    // asks for a colon and a space.
    const std::pair<std::string, std::string> bad[] = {
        {"not json", ""},
        {R"({"Cash": 1})", "GameData.All_GiftUnlocked"},
        {with("Cash", R"("1")"), "Cash"},
        {with("Cash", "4294967296"), "Cash"},
        {with("Cash", "18446744073709551615"), "Cash"},
        {with("Cash", "2147483648"), "Cash"},
        {with("Cash", "-2147483649"), "Cash"},
        {with("Cash", "-9223372036854775808"), "Cash"},
        {with("Item_Price", "18446744073709551615"), "Item_Container[0].item_Detail[0].Item_Price"},
        {with("selectedSkinItemIndex", "9223372036854775808"), "Item_Container[0].selectedSkinItemIndex"},
        {with("currentHandValue", "1e39"), "currentHandValue"},
        {with("currentHandValue", R"("nan")"), "currentHandValue"},
    };
    for (const auto& [text, field] : bad) {
        SCOPED_TRACE(text);
        std::ofstream(dir / "bad.json", std::ios::trunc) << text;
        EXPECT_EQ(Run({"save", "write", (dir / "bad.json").string()}), 1);
        // The colon ties the match to the end of the path, so a longer path that merely starts
        // with this one does not pass.
        EXPECT_NE(err.str().find(field + ": "), std::string::npos) << err.str();
        EXPECT_EQ(engine::AtomicFile::Read(dir / "Pellworth.Data"), before);
    }
    // The limits themselves are taken.
    std::ofstream(dir / "edge.json", std::ios::trunc) << with("Cash", "2147483647", with("lastBuyHand", "-2147483648"));
    // Both ends of the 32-bit range in one record, made by nesting the helper: lastBuyHand is
    // changed first, then Cash in the result.
    ASSERT_EQ(Run({"save", "write", (dir / "edge.json").string()}), 0) << err.str();
    ASSERT_EQ(Run({"save", "dump"}), 0) << err.str();
    const auto edge = nlohmann::json::parse(out.str());
    EXPECT_EQ(edge["Cash"], 2147483647);
    // The LL suffix keeps the literal 64 bits wide, as 2147483648 does not fit an int before the
    // minus is applied.
    EXPECT_EQ(edge["lastBuyHand"], -2147483648LL);
}

// JSON has no NaN or infinity: the dump writes them as strings, and save write takes them back.
TEST_F(CommandsTest, NonFiniteProgressDumpsAsAStringThatWritesBack) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), "NaN"},
                 {std::numeric_limits<float>::infinity(), "Infinity"},
                 {-std::numeric_limits<float>::infinity(), "-Infinity"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto data = GameDataScenarios::Build("typical");
        data->currentHandValue = c.value;
        // Written through the encoder and not through save write, so the dump is tested on its own
        // before its text is fed back.
        engine::AtomicFile::Write(dir / "Pellworth.Data", EncodeGameData(*data));
        ASSERT_EQ(Run({"save", "dump"}), 0) << err.str();
        const std::string dump = out.str();
        EXPECT_EQ(nlohmann::json::parse(dump)["currentHandValue"], c.text);
        std::ofstream(dir / "dump.json", std::ios::trunc) << dump;
        ASSERT_EQ(Run({"save", "write", (dir / "dump.json").string()}), 0) << err.str();
        // Decodes the file itself instead of dumping it again: a second dump would only show the
        // text, not the float that was stored.
        auto back = DecodeGameData(engine::AtomicFile::Read(dir / "Pellworth.Data"));
        ASSERT_TRUE(back);
        // NaN is not equal to itself, so it needs its own check. Equality also tells the two
        // infinities apart by sign.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(back->currentHandValue));
        else
            EXPECT_EQ(back->currentHandValue, c.value);
    }
}

// A few hundred bytes can declare a list of two billion empty slots; dumping it would print
// billions of nulls, so the dump is refused naming where it overflowed.
TEST_F(CommandsTest, SaveDumpRefusesARecordTooLargeToPrint) {
    // The largest signed 32-bit value, which is the type the list's size is cast to below.
    static constexpr std::size_t kSlots = 0x7FFFFFFF;
    // Builds a list whose slots are all empty. Such a list takes few bytes in the file however
    // many slots it declares, which the size check below relies on.
    const auto emptyList = [](std::size_t slots) {
        return std::make_shared<DotNetList<Item_Detail>>(std::make_shared<DotNetArray<Item_Detail>>(slots),
                                                         static_cast<std::int32_t>(slots), 0);
    };
    const std::pair<std::function<void(GameData&)>, std::string> cases[] = {
        {[](GameData& g) {
             g.Item_Container = std::make_shared<Item_ContainerList>(
                 std::make_shared<DotNetArray<Item_Container>>(kSlots), static_cast<std::int32_t>(kSlots), 0);
         },
         "Item_Container"},
        {[](GameData& g) { g.hands_Data = std::make_shared<DotNetArray<Hands_Data>>(kSlots); }, "hands_Data"},
        {[&](GameData& g) {
             // Each use of a shared list prints it again: the second use overflows.
             const auto skins = emptyList(GameDataJson::kMaxDumpElements * 2 / 3);
             // Two thirds of the limit of 4194304 is 2796202 elements. The first container's list
             // still fits, but the second brings the total to 5592404, so the path in the message
             // must point at index 1.
             g.Item_Container = std::make_shared<Item_ContainerList>();
             for (int i = 0; i < 2; ++i) {
                 g.Item_Container->Add(std::make_shared<Item_Container>());
                 // Both containers hold the same list object, not copies. The dump has to count it
                 // at each use, because it is printed at each use.
                 g.Item_Container->at(i)->item_Detail = skins;
             }
         },
         "Item_Container[1].item_Detail"},
    };
    for (const auto& [build, path] : cases) {
        SCOPED_TRACE(path);
        GameData data;
        build(data);
        engine::AtomicFile::Write(dir / "Pellworth.Data", EncodeGameData(data));
        // Shows that the file is tiny: a limit on file size would not catch these records, only a
        // count of the elements to print.
        EXPECT_LT(std::filesystem::file_size(dir / "Pellworth.Data"), 2000u);
        EXPECT_EQ(Run({"save", "dump"}), 1);
        EXPECT_NE(err.str().find(path + ": "), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("more than a dump prints"), std::string::npos) << err.str();
    }
}

TEST_F(CommandsTest, SaveDumpReportsAMissingOrBrokenFile) {
    // Nothing has been written yet, so this is the missing file. The message check below belongs
    // to the second run alone, since each run empties the streams.
    EXPECT_EQ(Run({"save", "dump"}), 1);
    std::ofstream(dir / "Pellworth.Data") << "junk";
    EXPECT_EQ(Run({"save", "dump"}), 1);
    EXPECT_NE(err.str().find("Pellworth.Data"), std::string::npos);
}

// prefs dump prints every key of the store as one JSON object: none in a fresh folder, what was
// written otherwise; a store that cannot be read is reported, exits 1 and is left as it was.
TEST_F(CommandsTest, PrefsDumpPrintsEveryKeyAndReportsAnUnreadableStore) {
    ASSERT_EQ(Run({"prefs", "dump"}), 0) << err.str();
    EXPECT_EQ(nlohmann::json::parse(out.str()), nlohmann::json::object());

    {
        // The inner block closes the store before the dump opens it. The callback turns any
        // message from the store into a test failure, so trouble in preparing the data is not
        // mistaken for trouble in the dump.
        engine::SqlitePreferenceStore store(dir / "prefs.db", [](const std::string& m) { ADD_FAILURE() << m; });
        store.SetInt("Activity", 3);
        store.SetInt("Sound", 0);
        // The smallest int, written as a subtraction because 2147483648 alone does not fit an int.
        store.SetInt("Gold", -2147483647 - 1);
    }
    ASSERT_EQ(Run({"prefs", "dump"}), 0) << err.str();
    EXPECT_EQ(nlohmann::json::parse(out.str()),
              (nlohmann::json{{"Activity", 3}, {"Sound", 0}, {"Gold", -2147483647 - 1}}));

    std::filesystem::remove(dir / "prefs.db");
    // A SQLite database starts with a fixed header text, so a file of nothing but x is not one.
    const std::string junk(4096, 'x');
    std::ofstream(dir / "prefs.db", std::ios::binary) << junk;
    EXPECT_EQ(Run({"prefs", "dump"}), 1);
    EXPECT_NE(err.str().find("preferences"), std::string::npos) << err.str();
    // The whole file is read back, to show that a failed dump neither repaired nor replaced it.
    std::ifstream in(dir / "prefs.db", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

// prefs dump only reads: an empty data folder gets no prefs.db, a missing one is not created.
TEST_F(CommandsTest, PrefsDumpCreatesNothing) {
    ASSERT_EQ(Run({"prefs", "dump"}), 0) << err.str();
    EXPECT_EQ(out.str(), "{}\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db"));
    // The command is called directly here, because Run would append the fixture's own folder,
    // which exists.
    const auto missing = dir / "missing";
    // A missing folder counts as having no preferences: exit code 0 and an empty object, not an
    // error.
    std::ostringstream o, e;
    EXPECT_EQ(Commands::PrefsDump(CommandLine::Parse({"prefs", "dump", "--data-dir", missing.string()}), o, e), 0) << e.str();
    EXPECT_EQ(o.str(), "{}\n");
    EXPECT_FALSE(std::filesystem::exists(missing));
    // An existing store is opened read-only: its file is left byte for byte as it was.
    {
        engine::SqlitePreferenceStore store(dir / "prefs.db", [](const std::string& m) { ADD_FAILURE() << m; });
        store.SetInt("Sound", 1);
    }
    const auto before = engine::AtomicFile::Read(dir / "prefs.db");
    // Leaves only the owner's read permission, so for an ordinary user a dump that opened the file
    // for writing would fail. TearDown can still delete it, as deleting depends on the folder's
    // permissions.
    std::filesystem::permissions(dir / "prefs.db", std::filesystem::perms::owner_read);
    ASSERT_EQ(Run({"prefs", "dump"}), 0) << err.str();
    EXPECT_EQ(nlohmann::json::parse(out.str()), (nlohmann::json{{"Sound", 1}}));
    EXPECT_EQ(engine::AtomicFile::Read(dir / "prefs.db"), before);
}

// save write takes the data folder's lock: not while a game plays there, which would write its own
// record over it; the save file is then left as it was.
TEST_F(CommandsTest, SaveWriteIsRefusedWhileAGameHoldsTheDataFolder) {
    auto record = GameDataJson::ToJson(*GameDataScenarios::Build("typical"));
    std::ofstream(dir / "in.json") << record.dump();
    // The test plays the running game by holding the lock itself. The lock must therefore also
    // refuse a second holder in the same process, and the pid in the message is this process's
    // own.
    auto game = engine::DataFolderLock::Acquire(dir, engine::DataFolderLock::kGame);
    EXPECT_EQ(Run({"save", "write", (dir / "in.json").string()}), 2);
    EXPECT_EQ(err.str(), "tallowby: the data folder " + dir.string() + " is in use by a running game (pid " +
                             std::to_string(::getpid()) +
                             "); one tallowby at a time can use a data folder (close it, or pass another --data-dir)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "Pellworth.Data"));
    // Gives up the lock. The same command then succeeds, which shows that the lock alone was the
    // reason for the refusal.
    game.reset();
    EXPECT_EQ(Run({"save", "write", (dir / "in.json").string()}), 0) << err.str();
}

// A FIFO in the store's place would hold the reader until some writer came: it is refused.
TEST_F(CommandsTest, PrefsDumpRefusesAStoreThatIsNotARegularFile) {
    // With no writer on the other end, a plain open for reading would block and hang the test, so
    // the file's type has to be checked without waiting on it.
    ASSERT_EQ(::mkfifo((dir / "prefs.db").c_str(), 0600), 0);
    EXPECT_EQ(Run({"prefs", "dump"}), 1);
    EXPECT_EQ(err.str(), "tallowby: preferences: preferences file " + (dir / "prefs.db").string() + ": is not a regular file\n");
    // An empty object is printed even though the command fails, so a caller must go by the exit
    // code and not by the output.
    EXPECT_EQ(out.str(), "{}\n");
}

// save write refuses a record that save dump could not print back.
TEST_F(CommandsTest, SaveWriteRefusesARecordTooLargeToDump) {
    std::string hands = "[";
    // The loop includes the limit itself, giving 4194305 nulls: one too many from this array
    // alone, whatever the rest of the record holds.
    for (std::size_t i = 0; i <= GameDataJson::kMaxDumpElements; ++i) hands += i ? ",null" : "null";
    hands += "]";
    auto record = GameDataJson::ToJson(*GameDataScenarios::Build("typical"));
    std::string text = record.dump();
    // dump() without an indent puts no space after the colon, so the key is searched for without
    // one.
    const std::string key = "\"hands_Data\":";
    const auto at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    // The elements of hands_Data hold no arrays of their own, so the first closing bracket after
    // the key ends it. The replaced part runs from the opening bracket up to and including this
    // one.
    const auto end = text.find(']', at);
    text.replace(at + key.size(), end + 1 - (at + key.size()), hands);
    std::ofstream(dir / "in.json") << text;
    EXPECT_EQ(Run({"save", "write", (dir / "in.json").string()}), 1);
    EXPECT_NE(err.str().find("more than 4194304 list and array elements in all; save dump could not print it"), std::string::npos) << err.str();
    // The refusal comes before anything is written, so not even a partial save is left.
    EXPECT_FALSE(std::filesystem::exists(dir / "Pellworth.Data"));
}

TEST_F(CommandsTest, ValidateSaysWhenTheContentFolderIsMissing) {
    // Uses its own streams and a direct call, since Run has no case for validate. Exit code 2 sets
    // a folder that is not there apart from content that was read and found to have problems,
    // which is 1.
    std::ostringstream o, e;
    const auto missing = dir / "nonexistent";
    EXPECT_EQ(Commands::Validate(CommandLine::Parse({"validate", "--content", missing.string()}), o, e), 2);
    EXPECT_EQ(e.str(), "tallowby: the content folder " + missing.string() + " does not exist\n");
}

}  // namespace
