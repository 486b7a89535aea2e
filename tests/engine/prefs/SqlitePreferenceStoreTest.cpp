#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    SqlitePreferenceStoreTest() {
        std::string pattern = (fs::temp_directory_path() / "tallowby-sqliteprefs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer.
        // The folder name is unique, so tests running at the same time do not meet in one
        // database.
        folder_ = ::mkdtemp(pattern.data());
        file_ = folder_ / "prefs.db";
    }
    ~SqlitePreferenceStoreTest() override {
        std::error_code ignored;
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        fs::remove_all(folder_, ignored);
    }

    std::unique_ptr<engine::SqlitePreferenceStore> Open() { return Open(file_); }
    std::unique_ptr<engine::SqlitePreferenceStore> Open(const fs::path& file) {
        // The handler captures the fixture, so a store must not outlive it. Messages of all stores
        // opened in one test land in the same list, which is why some counts below add up over two
        // stores.
        return std::make_unique<engine::SqlitePreferenceStore>(
            file, [this](const std::string& message) { errors_.push_back(message); });
    }

    // Builds a database with plain SQL, as another program (or an older build) would leave it.
    void MakeDatabase(const std::string& sql) {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &database), SQLITE_OK);
        char* message = nullptr;
        int code = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message);
        // The detail is copied before SQLite frees its message, and the result is asserted only
        // after the close, so that failing SQL does not leave a connection open.
        std::string detail = message != nullptr ? message : "";
        sqlite3_free(message);
        sqlite3_close(database);
        ASSERT_EQ(code, SQLITE_OK) << detail;
    }

    std::string Bytes(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        // A file that cannot be opened reads as an empty string here, not as an error.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path folder_;
    fs::path file_;
    std::vector<std::string> errors_;
};

using SqlitePreferenceStore = SqlitePreferenceStoreTest;

// The inner scope destroys the first store, so the second can only know what the file holds.
// "Gone" is written and deleted first to show that a deletion is kept as well.
TEST_F(SqlitePreferenceStore, KeepsValuesAcrossReopen) {
    {
        auto store = Open();
        store->SetInt("Coins", 250);
        store->SetInt("Level", 3);
        store->SetInt("Gone", 1);
        store->DeleteKey("Gone");
        EXPECT_TRUE(store->isPersistent());
    }
    auto reopened = Open();
    EXPECT_EQ(reopened->All(), (std::map<std::string, int>{{"Coins", 250}, {"Level", 3}}));
    EXPECT_TRUE(errors_.empty());
}

// A second connection sees each write while the first store is still open: nothing waits for a
// flush at shutdown, so a crash right after SetInt keeps the value.
TEST_F(SqlitePreferenceStore, CommitsEveryWriteAtOnce) {
    auto store = Open();
    store->SetInt("Coins", 10);
    // The unnamed store lives until the end of this statement, so each check reads the file anew
    // and has closed its connection before the next write.
    EXPECT_EQ(Open()->GetInt("Coins"), 10);
    store->SetInt("Coins", 11);
    EXPECT_EQ(Open()->GetInt("Coins"), 11);
    store->DeleteAll();
    EXPECT_FALSE(Open()->HasKey("Coins"));
    EXPECT_TRUE(errors_.empty());
}

// A file another program left in write-ahead mode (the mode stays with the file) is put back to a
// rollback journal, whose removal is the commit point the crash trials rely on.
TEST_F(SqlitePreferenceStore, FileInWriteAheadModeIsPutBackToARollbackJournal) {
    MakeDatabase("PRAGMA journal_mode = WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                 "INSERT INTO prefs VALUES ('Coins', 5);");
    {
        auto store = Open();
        EXPECT_EQ(store->GetInt("Coins"), 5);
        store->SetInt("Coins", 6);
    }
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &database), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    std::string mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(database);
    EXPECT_EQ(mode, "delete");
    EXPECT_FALSE(fs::exists(folder_ / "prefs.db-wal"));
    EXPECT_EQ(Open()->GetInt("Coins"), 6);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SqlitePreferenceStore, KeysAreDataNotSql) {
    // Pasted into SQL text, this key would end the statement and drop the table, and the key
    // deleted below would match every row. Both rows surviving shows that keys are not read as
    // SQL.
    const std::string key = "x'); DROP TABLE prefs; --";
    {
        auto store = Open();
        store->SetInt(key, 1);
        store->SetInt("other", 2);
        store->DeleteKey("' OR 1=1 --");
    }
    auto reopened = Open();
    EXPECT_EQ(reopened->All(), (std::map<std::string, int>{{key, 1}, {"other", 2}}));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SqlitePreferenceStore, EmptyExistingFileIsANewStore) {
    // Leaves a file of zero bytes, which SQLite accepts as an empty database, so it must count as
    // a new store and not as a broken one.
    std::ofstream(file_).close();
    Open()->SetInt("a", 1);
    EXPECT_EQ(Open()->GetInt("a"), 1);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SqlitePreferenceStore, UnopenableFileFallsBackToMemory) {
    // SQLite creates a missing file but not a missing folder, so opening this path fails.
    fs::path file = folder_ / "no such folder" / "prefs.db";
    auto store = Open(file);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(file.string()), std::string::npos) << errors_[0];
    EXPECT_FALSE(store->isPersistent());
    // The values now live in memory only. Writes, a delete of an absent key and DeleteAll must all
    // work without a second message.
    store->SetInt("a", 5);
    store->DeleteKey("b");
    store->DeleteAll();
    store->SetInt("a", 6);
    EXPECT_EQ(store->GetInt("a"), 6);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

// In each case one of sql and content is set and the other is null; sql decides which way the file
// is made.
struct BrokenFile {
    const char* name;
    const char* sql;      // run through SQLite when set
    const char* content;  // written as raw bytes otherwise
    const char* expectedInMessage;
};

// Each broken file is reported once and kept byte for byte under prefs.db.bad (then .bad.1, ...),
// and a fresh store takes its place: what is unlocked from then on survives the next start.
TEST_F(SqlitePreferenceStore, BrokenFileIsMovedAsideAndAFreshStoreIsMade) {
    const BrokenFile cases[] = {
        {"text file", nullptr, "these are not the preferences you are looking for\n", "not a database"},
        {"truncated header", nullptr, "SQLite format 3", "not a database"},
        {"value column is text", "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES ('a','1')",
         nullptr, "unexpected columns"},
        {"extra column", "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER, note TEXT)", nullptr,
         "unexpected columns"},
        {"key not primary", "CREATE TABLE prefs (key TEXT, value INTEGER)", nullptr, "unexpected columns"},
        {"another program's database", "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr,
         "without a prefs table"},
    };
    int n = 0;
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        errors_.clear();
        if (c.sql != nullptr) {
            MakeDatabase(c.sql);
        } else {
            std::ofstream(file_, std::ios::binary) << c.content;
        }
        const std::string before = Bytes(file_);
        const std::string kept = n == 0 ? "prefs.db.bad" : "prefs.db.bad." + std::to_string(n);
        ++n;
        {
            auto store = Open();
            ASSERT_EQ(errors_.size(), 1u);
            EXPECT_NE(errors_[0].find(c.expectedInMessage), std::string::npos) << errors_[0];
            EXPECT_NE(errors_[0].find("kept as " + kept + " and a fresh preference store was made"), std::string::npos) << errors_[0];
            EXPECT_TRUE(store->isPersistent());
            store->SetInt("UnlockedLevel", 2);
        }
        EXPECT_EQ(errors_.size(), 1u);
        EXPECT_EQ(Bytes(folder_ / kept), before) << "the broken file is kept as it was";
        EXPECT_EQ(Open()->GetInt("UnlockedLevel"), 2) << "the fresh store keeps what was set";
        EXPECT_EQ(errors_.size(), 1u);
    }
}

// A journal left by a crash belongs to the broken file and moves with it: beside the fresh store
// it would be played back into it.
TEST_F(SqlitePreferenceStore, BrokenFilesJournalMovesAsideWithIt) {
    std::ofstream(file_, std::ios::binary) << "not a database at all, just text";
    std::ofstream(folder_ / "prefs.db-journal", std::ios::binary) << "journal bytes";
    {
        auto store = Open();
        EXPECT_TRUE(store->isPersistent());
        store->SetInt("UnlockedLevel", 4);
    }
    // (SQLite itself drops a journal whose header it cannot read; a readable one is kept aside.)
    EXPECT_FALSE(fs::exists(folder_ / "prefs.db-journal"));
    EXPECT_EQ(Open()->GetInt("UnlockedLevel"), 4);
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(SqlitePreferenceStore, FolderInPlaceOfFileIsReported) {
    fs::create_directory(file_);
    auto store = Open();
    EXPECT_EQ(errors_.size(), 1u);
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a"), 1);
    EXPECT_TRUE(fs::is_directory(file_));
}

TEST_F(SqlitePreferenceStore, SkipsRowsThatAreNotIntegersAndKeepsThem) {
    // The table has the right shape, but five rows do not fit. 'seven' stays text and 7.5 stays
    // real despite the INTEGER column, 4294967296 is 2^32 and too large for a 32-bit int, one
    // value is a blob, and the last row has a blob as its key.
    MakeDatabase(
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
        "INSERT INTO prefs VALUES ('good', 7), ('text', 'seven'), ('real', 7.5), ('huge', 4294967296),"
        " ('blob', x'00'), (x'6b6579', 9)");
    const std::string before = Bytes(file_);
    auto store = Open();
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("5 row(s)"), std::string::npos) << errors_[0];
    // Unlike a broken file, unfit rows do not push the store into memory; they are skipped, and
    // opening changes no byte.
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->All(), (std::map<std::string, int>{{"good", 7}}));
    EXPECT_EQ(Bytes(file_), before);

    // Writing to a skipped key replaces its row, so 8 is read back and four unfit rows remain for
    // the next store to report.
    store->SetInt("text", 8);
    EXPECT_EQ(Open()->GetInt("text"), 8);
    EXPECT_EQ(errors_.size(), 2u);  // the second store reported the rows still left
}

// The journal cannot be created when a folder already has its name, which makes every later
// write fail the way a disk that turned read-only does (permission bits do not stop root).
TEST_F(SqlitePreferenceStore, FileThatFailsLaterIsReportedOnceAndMemoryGoesOn) {
    auto store = Open();
    // This write is committed before the journal is blocked, and its value 1 is what the file must
    // still hold at the end.
    store->SetInt("Coins", 1);
    fs::create_directory(file_.string() + "-journal");

    store->SetInt("Coins", 2);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("cannot be written"), std::string::npos) << errors_[0];
    EXPECT_FALSE(store->isPersistent());
    // The write that fails is not lost for the running game: memory has the new value although the
    // file does not.
    EXPECT_EQ(store->GetInt("Coins"), 2);

    store->SetInt("Level", 4);
    store->DeleteKey("Coins");
    store->DeleteAll();
    store->SetInt("Level", 5);
    EXPECT_EQ(store->All(), (std::map<std::string, int>{{"Level", 5}}));
    EXPECT_EQ(errors_.size(), 1u);

    // The folder is removed so that the reopened store meets a normal file. It finds Coins at 1,
    // so neither the failed write of 2 nor the later DeleteAll reached the file.
    fs::remove(file_.string() + "-journal");
    store.reset();
    EXPECT_EQ(Open()->All(), (std::map<std::string, int>{{"Coins", 1}}));
}

TEST_F(SqlitePreferenceStore, FileOverwrittenWhileOpenIsReportedOnce) {
    auto store = Open();
    store->SetInt("Coins", 1);
    {
        // Opening for both reading and writing keeps the existing content, so just the first 32
        // bytes, which include SQLite's signature, are replaced; output mode alone would empty the
        // file.
        std::fstream file(file_, std::ios::in | std::ios::out | std::ios::binary);
        file.write("garbage garbage garbage garbage ", 32);
    }
    const std::string before = Bytes(file_);
    store->SetInt("Coins", 2);
    store->SetInt("Coins", 3);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(store->GetInt("Coins"), 3);
    // Closing must not write either, so the bytes are compared once the store is gone.
    store.reset();
    EXPECT_EQ(Bytes(file_), before);
}

TEST_F(SqlitePreferenceStore, WorksWithoutErrorHandler) {
    std::ofstream(file_) << "not a database";
    engine::SqlitePreferenceStore store(file_, nullptr);
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_TRUE(store.isPersistent()) << "the broken file is moved aside and a fresh store made";
}

} // namespace

namespace {

// A game killed in the middle of a write leaves a hot journal: a read-only reader cannot roll it
// back ("attempt to write a readonly database"); recovering it first makes the store readable
// with the values of the last finished write.
TEST_F(SqlitePreferenceStore, JournalLeftByACrashIsRecoveredForAReader) {
    {
        auto store = Open();
        store->SetInt("UnlockedLevel", 3);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        sqlite3* database = nullptr;
        sqlite3_open(file_.c_str(), &database);
        sqlite3_exec(database, "PRAGMA cache_size = 1; BEGIN; UPDATE prefs SET value = 9 WHERE key = 'UnlockedLevel';", nullptr, nullptr,
                     nullptr);
        for (int i = 0; i < 2000; ++i) {  // enough to spill pages into the file before the commit
            const std::string sql = "INSERT INTO prefs VALUES ('k" + std::to_string(i) + "', " + std::to_string(i) + ")";
            sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr);
        }
        ::_exit(0);  // killed before the commit
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(engine::SqlitePreferenceStore::HasHotJournal(file_));
    std::vector<std::string> readErrors;
    const auto onError = [&](const std::string& m) { readErrors.push_back(m); };
    engine::SqlitePreferenceStore::ReadAll(file_, onError);
    ASSERT_EQ(readErrors.size(), 1u) << "a read-only reader could read past the journal";
    EXPECT_NE(readErrors[0].find("readonly database"), std::string::npos) << readErrors[0];
    readErrors.clear();
    ASSERT_TRUE(engine::SqlitePreferenceStore::RecoverJournal(file_, onError));
    EXPECT_FALSE(engine::SqlitePreferenceStore::HasHotJournal(file_));
    EXPECT_EQ(engine::SqlitePreferenceStore::ReadAll(file_, onError), (std::map<std::string, int>{{"UnlockedLevel", 3}}));
    EXPECT_TRUE(readErrors.empty());
}

}  // namespace
