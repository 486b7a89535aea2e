/*
 * Runs a DataManager against a real data directory and compares the record in memory, the save
 * file and the files kept aside after restarts, damage and failed writes. Loading the scene makes
 * the manager read or create its file, and a restart repeats that over the same directory.
 * Failures are injected through two static hooks, one run before a temporary file is renamed and
 * one in place of the decoder. Records are compared as JSON, by content, and by pointer where
 * identity matters.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <new>
#include <span>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/io/AtomicFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "persistence/DataManager.h"
#include "persistence/GameDataJson.h"
#include "persistence/PersistenceTypes.h"
#include "persistence/SaveLoadData.h"
#include "persistence/codec/GameDataCodec.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// The manager names its default record here; one test below loads a scene without that field.
const char* kScene = R"({"objects": [{"id": "data", "components": [{"type": "DataManager", "m_DefaultData": "DefaultData"}]}]})";

struct DataManagerTest : ::testing::Test {
    void SetUp() override {
        // The scene names its component by a type string, so the types must be registered before
        // the scene loads.
        RegisterPersistenceTypes();
        Start();
    }
    // The hooks are static and outlive the fixture. One left set would run in the next test and
    // could use references to locals that are gone.
    void TearDown() override {
        AtomicFile::BeforeRenameHook() = nullptr;
        SaveLoadData::DecodeHook() = nullptr;
    }
    // The platform carries the data directory, so it is installed before the scene whose manager
    // reads from it. No frame step is needed: the save file exists once the scene has loaded.
    void Start() {
        InstallPlatform(world.runtime(), {world.DataDir(), true});
        world.LoadJson(kScene, "Shop");
    }
    // Stands for closing and reopening the game: the runtime is new, the files in the data
    // directory stay. Pointers and references to the old manager must not be used afterwards.
    void Restart() {
        world.Restart();
        Start();
    }
    // Looked up on every call, because a restart replaces the manager.
    DataManager& Manager() { return *DataManager::Instance(); }
    std::filesystem::path SaveFile() const { return world.DataDir() / "Pellworth.Data"; }
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(world.DataDir())) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (name.rfind("Pellworth.Data.tmp-", 0) == 0) names.push_back(name);
        }
        return names;
    }
    bool LoggedError(const std::string& start) {
        for (auto& e : world.runtime().GetLog().Entries())
            if (e.level == LogLevel::Error && e.message.rfind(start, 0) == 0) return true;
        return false;
    }
    World world;
};

TEST_F(DataManagerTest, FirstRunWritesTheDefaultAndReadsBackADistinctCopy) {
    ASSERT_TRUE(std::filesystem::exists(SaveFile()));
    auto& m = Manager();
    ASSERT_TRUE(m.Data);
    ASSERT_TRUE(m.m_DefaultData && m.m_DefaultData->Default);
    // Different addresses with equal JSON show that the manager holds a copy, not the default
    // record itself.
    EXPECT_NE(m.Data.get(), m.m_DefaultData->Default.get());
    EXPECT_EQ(GameDataJson::ToJson(*m.Data), GameDataJson::ToJson(*m.m_DefaultData->Default));
    m.Data->Cash += 1;
    EXPECT_NE(m.Data->Cash, m.m_DefaultData->Default->Cash);  // the authored record is untouched
    EXPECT_FALSE(LoggedError("No File Found"));
}

TEST_F(DataManagerTest, ChangesSavedWithSaveAndLoadSurviveARestartAndOthersDoNot) {
    auto& m = Manager();
    const int cash = m.Data->Cash;
    auto skin = m.Data->Item_Container->at(1)->item_Detail->at(1);
    skin->Is_Item_Unlocked = true;
    m.Data->Cash -= skin->Item_Price;
    // Holding the old record keeps its address taken, so the new one cannot land there and make
    // the pointer comparison below misleading.
    auto before = m.Data;
    m.SaveAndLoad();
    EXPECT_NE(m.Data.get(), before.get());  // a new graph of equal content
    EXPECT_EQ(GameDataJson::ToJson(*m.Data), GameDataJson::ToJson(*before));
    m.Data->Cash += 250;  // a level-skip reward, not saved
    Restart();
    auto& again = Manager();
    EXPECT_TRUE(again.Data->Item_Container->at(1)->item_Detail->at(1)->Is_Item_Unlocked);
    // The price was taken off before the save and survives; the 250 added after it is missing.
    EXPECT_EQ(again.Data->Cash, cash - skin->Item_Price);
}

TEST_F(DataManagerTest, BrokenSaveFileIsKeptAsideAndTheDefaultRecordRewritten) {
    {
        std::ofstream f(SaveFile(), std::ios::binary | std::ios::trunc);
        f << "\x00\x01\x00\x00 definitely not a save";
    }
    Restart();
    auto& m = Manager();
    ASSERT_TRUE(m.Data);
    EXPECT_EQ(GameDataJson::ToJson(*m.Data), GameDataJson::ToJson(*m.m_DefaultData->Default));
    EXPECT_TRUE(std::filesystem::exists(world.DataDir() / "Pellworth.Data.bad"));
    EXPECT_TRUE(LoggedError("Save file is broken"));
    // The rewritten file decodes again.
    EXPECT_TRUE(DecodeGameData(AtomicFile::Read(SaveFile())));
}

// Each file that cannot be read is kept aside under a name of its own before the default record
// is written in its place: Pellworth.Data.bad for the first, then .bad.1, .bad.2, ...
TEST_F(DataManagerTest, UnreadableSaveFilesAreKeptAsideUnderNamesNeverReused) {
    namespace fs = std::filesystem;
    // What make leaves at the save path must turn up under the kept-aside name with the file type
    // in kept.
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        fs::file_type kept;
        const char* error;
        // Set where the case works only if the system enforces permission bits.
        bool needsPermissions = false;
    };
    // The cases share one directory and build on each other, so their order matters. Run as an
    // ordinary user they fill .bad and .bad.1 to .bad.4; as root the permission case is skipped
    // and the last one lands in .bad.3. The FIFO also checks that the manager does not hang, since
    // a blocking open for reading waits for a writer.
    const std::vector<Case> cases = {
        {"bytes that are no stream", [](const fs::path& p) { std::ofstream(p, std::ios::trunc) << "junk one"; },
         fs::file_type::regular, "Save file is broken"},
        {"a folder of that name", [](const fs::path& p) { fs::remove(p), fs::create_directory(p); },
         fs::file_type::directory, "Save file unreadable"},
        {"a FIFO of that name", [](const fs::path& p) { fs::remove(p), ::mkfifo(p.c_str(), 0644); },
         fs::file_type::fifo, "Save file unreadable"},
        {"a file without read permission", [](const fs::path& p) { fs::permissions(p, fs::perms::none); },
         fs::file_type::regular, "Save file unreadable", true},
        {"more bytes that are no stream", [](const fs::path& p) { std::ofstream(p, std::ios::trunc) << "junk two"; },
         fs::file_type::regular, "Save file is broken"},
    };
    // Counts the files kept aside so far and thereby gives the suffix of the next: none at 0, then
    // .1, .2 and so on. A skipped case does not advance it.
    int kept = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsPermissions && ::geteuid() == 0) continue;  // root reads it all the same
        c.make(SaveFile());
        Restart();
        auto& m = Manager();
        ASSERT_TRUE(m.Data);
        EXPECT_EQ(GameDataJson::ToJson(*m.Data), GameDataJson::ToJson(*m.m_DefaultData->Default));
        EXPECT_TRUE(LoggedError(c.error));
        const std::string name = "Pellworth.Data.bad" + (kept == 0 ? std::string() : "." + std::to_string(kept));
        // Asks for the type without following links or opening the entry, which for the FIFO could
        // block.
        EXPECT_EQ(fs::symlink_status(world.DataDir() / name).type(), c.kept) << name;
        EXPECT_TRUE(DecodeGameData(AtomicFile::Read(SaveFile())));  // the default, written anew
        ++kept;
    }
    // The first file kept aside still holds what it held.
    EXPECT_EQ(AtomicFile::ReadText(world.DataDir() / "Pellworth.Data.bad"), "junk one");
}

TEST_F(DataManagerTest, AnyFailureOfTheDecoderKeepsTheFileAsideInsteadOfEndingTheGame) {
    // These are the valid bytes written during SetUp, so the failure below comes from the hook
    // alone.
    const auto bytes = AtomicFile::Read(SaveFile());
    int calls = 0;
    SaveLoadData::DecodeHook() = [&](std::span<const std::uint8_t>) -> std::shared_ptr<GameData> {
        ++calls;
        // An allocation failure is no decoding error, so a handler that caught only the codec's
        // own exceptions would let it through and end the process.
        throw std::bad_alloc();
    };
    Restart();
    SaveLoadData::DecodeHook() = nullptr;
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(Manager().Data);
    EXPECT_TRUE(LoggedError("Save file could not be decoded"));
    // The file kept aside must be byte for byte the one that was there, though it was never
    // decoded.
    EXPECT_EQ(AtomicFile::Read(world.DataDir() / "Pellworth.Data.bad"), bytes);
    EXPECT_EQ(GameDataJson::ToJson(*Manager().Data), GameDataJson::ToJson(*Manager().m_DefaultData->Default));
}

TEST_F(DataManagerTest, WithoutADefaultRecordStartsFromAnEmptyButWholeRecord) {
    // Start() is not used, because its scene names a default record. The file written in SetUp is
    // removed too, which leaves the manager no source for a record.
    world.Restart();
    InstallPlatform(world.runtime(), {world.DataDir(), true});
    std::filesystem::remove(SaveFile());
    world.LoadJson(R"({"objects": [{"id": "data", "components": [{"type": "DataManager"}]}]})", "Bare");
    auto& m = Manager();
    ASSERT_TRUE(m.Data);
    // The containers must exist even when empty, so that code using the record need not test them
    // for null.
    ASSERT_TRUE(m.Data->Item_Container);
    EXPECT_EQ(m.Data->Item_Container->Count(), 0);
    ASSERT_TRUE(m.Data->hands_Data);
    EXPECT_EQ(m.Data->hands_Data->size(), 0u);
    EXPECT_TRUE(LoggedError("DataManager: no default record"));
    // A missing file on a first run is expected and must not be logged as an error.
    EXPECT_FALSE(LoggedError("No File Found"));
    auto saved = DecodeGameData(AtomicFile::Read(SaveFile()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(GameDataJson::ToJson(*saved), GameDataJson::ToJson(*m.Data));
}

// The hook spoils the flushed temporary file, so what gets renamed into place does not read back.
TEST_F(DataManagerTest, AReadBackThatFailsKeepsTheRecordAndWritesItAgainOnce) {
    struct Case {
        const char* what;
        bool secondWriteFails;
    };
    for (const Case c : {Case{"second write succeeds", false}, Case{"second write fails", true}}) {
        SCOPED_TRACE(c.what);
        Restart();
        // Frees the plain .bad name taken in the round before; otherwise this round's file would
        // get a number.
        std::filesystem::remove_all(world.DataDir() / "Pellworth.Data.bad");
        auto& m = Manager();
        m.Data->Cash = 31337;
        int writes = 0;
        // Call 1 ruins the file that is about to be renamed, so the read-back fails and it is
        // moved to .bad. Call 2 is the manager's second attempt, which goes through or throws. A
        // third call would show up in the count below.
        AtomicFile::BeforeRenameHook() = [&](const std::filesystem::path& temporary) {
            if (++writes == 1) {
                std::ofstream(temporary, std::ios::trunc) << "spoilt";
            } else if (c.secondWriteFails) {
                throw std::runtime_error("disk gone");
            }
        };
        auto before = m.Data;
        m.SaveAndLoad();
        // The lambda refers to locals of this round, so it must not stay installed for the next
        // restart.
        AtomicFile::BeforeRenameHook() = nullptr;
        EXPECT_EQ(writes, 2);
        // Compares pointers: the very same record stays, not a decoded equal.
        EXPECT_EQ(m.Data, before);  // the record in memory stays
        EXPECT_TRUE(LoggedError("Save file is broken"));
        EXPECT_EQ(AtomicFile::ReadText(world.DataDir() / "Pellworth.Data.bad"), "spoilt");
        if (c.secondWriteFails) {
            EXPECT_TRUE(LoggedError("DataManager: the record could not be written again"));
            // The spoilt file has been moved aside and the second one was never renamed, so
            // nothing is left under the save name.
            EXPECT_FALSE(std::filesystem::exists(SaveFile()));
        } else {
            auto saved = DecodeGameData(AtomicFile::Read(SaveFile()));
            ASSERT_TRUE(saved);
            EXPECT_EQ(saved->Cash, 31337);
        }
    }
}

TEST_F(DataManagerTest, LoadKeepsTheRecordWhenTheFileIsGone) {
    auto& m = Manager();
    m.Data->Cash = 4242;
    std::filesystem::remove(SaveFile());
    // Unlike a start, a plain load with no file must neither clear the record nor replace it with
    // the default.
    m.Load();
    EXPECT_TRUE(LoggedError("No File Found"));
    ASSERT_TRUE(m.Data);
    EXPECT_EQ(m.Data->Cash, 4242);
}

TEST_F(DataManagerTest, SaveKilledBeforeTheRenameLeavesTheOldFileIntact) {
    const auto oldBytes = AtomicFile::Read(SaveFile());
    // The child works on a copy of this process, so its change to Cash and its death leave the
    // parent's world alone; the two share only the files.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught, so no destructor or handler gets to tidy up the temporary
        // file.
        AtomicFile::BeforeRenameHook() = [](const std::filesystem::path&) { ::raise(SIGKILL); };
        auto& m = Manager();
        m.Data->Cash = 123456;
        m.SaveAndLoad();
        ::_exit(0);  // not reached: the hook kills the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Shows that the child died in the hook and did not get as far as its exit call.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(AtomicFile::Read(SaveFile()), oldBytes);
    EXPECT_EQ(Temporaries().size(), 1u);  // the killed save's, flushed but never renamed
    Restart();
    EXPECT_NE(Manager().Data->Cash, 123456);
    // The next start clears away the temporary file left by the killed save.
    EXPECT_TRUE(Temporaries().empty());
}

TEST_F(DataManagerTest, InstanceFindsTheNextLiveManagerWhenTheFirstIsGone) {
    DataManager* first = DataManager::Instance();
    // Additive loading keeps the first scene, so two managers are alive and the first must remain
    // the instance.
    world.runtime().Scenes().LoadSceneFromJson(nlohmann::json::parse(kScene), "Other", LoadSceneMode::Additive);
    EXPECT_EQ(DataManager::Instance(), first);
    world.runtime().Scenes().UnloadScene(*world.runtime().Scenes().GetSceneByName("Shop"));
    DataManager* next = DataManager::Instance();
    ASSERT_NE(next, nullptr);
    // The first manager is gone by now; its pointer is compared as an address and not followed.
    EXPECT_NE(next, first);
}

}  // namespace
}  // namespace engine::testing
