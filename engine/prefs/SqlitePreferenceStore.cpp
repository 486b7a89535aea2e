#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/PersistentFolder.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <stdexcept>
#include <strings.h>
#include <sys/stat.h>

namespace engine {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
// One statement covers new and existing keys, so SetInt need not know which it has. That matters
// for rows Load ignored: they are absent from the map but still occupy their key in the table.
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// A second game instance writing at the same moment holds the lock only for one short transaction;
// waiting longer would stall the frame.
constexpr int kBusyTimeoutMilliseconds = 250;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

// Thrown inside this file only: every SQLite failure ends up as one report and the memory fallback.
class SqliteFailure : public std::runtime_error {
public:
    // `corrupt`: the file is there but is not a preference store the game can use (not a database,
    // damaged, another schema); such a file is moved aside and a fresh store made in its place.
    explicit SqliteFailure(const std::string& what, bool corrupt = false) : std::runtime_error(what), corrupt_(corrupt) {}
    bool corrupt() const { return corrupt_; }

private:
    bool corrupt_;
};

bool IsCorruptCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// What is at `file`: nothing, a regular file, or something else (a folder, a FIFO) that must not be
// opened as a database (a FIFO would block the opener).
enum class FileKind { Missing, Regular, Other };
FileKind KindOf(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return errno == ENOENT ? FileKind::Missing : FileKind::Other;
    return S_ISREG(info.st_mode) ? FileKind::Regular : FileKind::Other;
}

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    return AtomicFile::RenameNoReplace(from, to);
}

// Adds the connection's own message to the generic text only when the two differ, so the same
// words do not appear twice. Without a connection the generic text stands alone.
std::string Describe(sqlite3* database, int code) {
    std::string text = sqlite3_errstr(code);
    if (database != nullptr) {
        const char* detail = sqlite3_errmsg(database);
        if (detail != nullptr && text != detail) {
            text += " (" + std::string(detail) + ")";
        }
    }
    return text;
}

Statement Prepare(sqlite3* database, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(database, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) {
        throw SqliteFailure(Describe(database, code), IsCorruptCode(code));
    }
    return statement;
}

// Runs a statement that returns no rows and leaves it ready for the next use.
void Run(sqlite3* database, sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    // Cleanup comes before the check so that it also happens after a failure: SQLite refuses new
    // bindings on a stepped statement until it is reset.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (code != SQLITE_DONE) {
        throw SqliteFailure(Describe(database, code));
    }
}

void BindKey(sqlite3* database, sqlite3_stmt* statement, const std::string& key) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on the
    // caller's string staying alive.
    int code = sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (code != SQLITE_OK) {
        throw SqliteFailure(Describe(database, code));
    }
}

void Execute(sqlite3* database, const char* sql) {
    char* message = nullptr;
    int code = sqlite3_exec(database, sql, nullptr, nullptr, &message);
    // Copied into a string before sqlite3_free releases SQLite's buffer.
    std::string detail = message == nullptr ? Describe(database, code) : std::string(message);
    sqlite3_free(message);
    if (code != SQLITE_OK) {
        throw SqliteFailure("cannot be written: " + detail);
    }
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The length is asked for after the text, because converting a value to text can change its
    // byte count. A NULL column reads as an empty string.
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// SQLite reports a column type as it was spelled in CREATE TABLE, so "integer" has to match
// "INTEGER".
bool SameType(const std::string& declared, const char* expected) {
    return ::strcasecmp(declared.c_str(), expected) == 0;
}

} // namespace

// Members are destroyed in reverse order, so the statements are finalized before the database
// closes. Keep the database first.
struct SqlitePreferenceStore::Connection {
    Database database;
    Statement upsert;
    Statement remove;
    Statement removeAll;
};

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, ErrorHandler onError)
    : file_(std::move(file)), onError_(std::move(onError)) {
    if (KindOf(file_) == FileKind::Other) {
        FallBackToMemory("is not a regular file");
        return;
    }
    try {
        Open();
    } catch (const SqliteFailure& failure) {
        if (!failure.corrupt()) {
            FallBackToMemory(failure.what());
            return;
        }
        // A store that can never be read would lose every unlock on every start: it is kept aside
        // and a fresh one is made, as a bad save is.
        connection_.reset();
        values_.clear();
        const std::string kept = MoveAside();
        if (kept.empty()) {
            FallBackToMemory(std::string(failure.what()) + "; it could not be moved aside");
            return;
        }
        try {
            Open();
            Report(std::string(failure.what()) + "; kept as " + kept + " and a fresh preference store was made");
        } catch (const SqliteFailure& again) {
            FallBackToMemory(std::string(failure.what()) + "; kept as " + kept + "; a fresh store " + again.what());
        }
    }
}

std::string SqlitePreferenceStore::MoveAside() {
    for (unsigned n = 0;; ++n) {
        std::filesystem::path bad = file_;
        bad += ".bad";
        if (n > 0) bad += "." + std::to_string(n);
        std::filesystem::path badJournal = bad;
        badJournal += "-journal";
        struct stat taken {};
        if (::lstat(badJournal.c_str(), &taken) == 0) continue;
        if (!RenameNoReplace(file_, bad)) {
            if (errno == EEXIST || errno == ENOTEMPTY) continue;
            return "";
        }
        // A journal left beside it belongs to the old file: next to a fresh store it would be
        // played back into it.
        std::filesystem::path journal = file_;
        journal += "-journal";
        if (KindOf(journal) != FileKind::Missing) RenameNoReplace(journal, badJournal);
        return bad.filename().string();
    }
}

bool SqlitePreferenceStore::HasHotJournal(const std::filesystem::path& file) {
    std::filesystem::path journal = file;
    journal += "-journal";
    struct stat info {};
    return KindOf(file) == FileKind::Regular && ::stat(journal.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

bool SqlitePreferenceStore::RecoverJournal(const std::filesystem::path& file, const ErrorHandler& onError) {
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database database(raw);
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
        // The first read of a file with a hot journal rolls the unfinished transaction back.
        code = sqlite3_exec(raw, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) {
        if (onError) onError("preferences file " + file.string() + ": its journal could not be recovered: " + Describe(raw, code));
        return false;
    }
    return true;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, ErrorHandler onError, ReadOnlyTag)
    : file_(std::move(file)), onError_(std::move(onError)), readOnly_(true) {
    try {
        Open();
    } catch (const SqliteFailure& failure) {
        // Load can fail after connection_ has been set, so it is dropped here. Rows already read
        // stay in values_, which is what ReadAll returns.
        connection_.reset();
        Report(failure.what());
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

std::map<std::string, int> SqlitePreferenceStore::ReadAll(const std::filesystem::path& file, const ErrorHandler& onError) {
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        return {};
    }
    if (KindOf(file) != FileKind::Regular) {
        // A FIFO would hold the reader until a writer came; a folder is no store at all.
        if (onError) onError("preferences file " + file.string() + ": is not a regular file");
        return {};
    }
    return SqlitePreferenceStore(file, onError, ReadOnlyTag{}).values_;
}

void SqlitePreferenceStore::Open() {
    auto connection = std::make_unique<Connection>();
    sqlite3* raw = nullptr;
    const int mode = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int code = sqlite3_open_v2(file_.c_str(), &raw, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    connection->database.reset(raw);
    if (code != SQLITE_OK) {
        throw SqliteFailure("cannot be opened: " + Describe(raw, code));
    }
    sqlite3* database = connection->database.get();
    sqlite3_extended_result_codes(database, 1);
    sqlite3_busy_timeout(database, kBusyTimeoutMilliseconds);

    // Reading the schema is the first access to the file's content, so a file that is not a
    // database at all fails here.
    bool hasPrefsTable = false;
    bool hasOtherObjects = false;
    {
        Statement schema = Prepare(database, "SELECT name FROM sqlite_master");
        while ((code = sqlite3_step(schema.get())) == SQLITE_ROW) {
            if (ColumnText(schema.get(), 0) == "prefs") {
                hasPrefsTable = true;
            } else {
                hasOtherObjects = true;
            }
        }
        if (code != SQLITE_DONE) {
            throw SqliteFailure("is not a readable preference database: " + Describe(database, code), IsCorruptCode(code));
        }
    }

    if (hasPrefsTable) {
        Statement columns = Prepare(database, "PRAGMA table_info(prefs)");
        bool keyOk = false;
        bool valueOk = false;
        int columnCount = 0;
        while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
            ++columnCount;
            std::string name = ColumnText(columns.get(), 1);
            std::string type = ColumnText(columns.get(), 2);
            int primaryKey = sqlite3_column_int(columns.get(), 5);
            keyOk = keyOk || (name == "key" && SameType(type, "TEXT") && primaryKey == 1);
            valueOk = valueOk || (name == "value" && SameType(type, "INTEGER") && primaryKey == 0);
        }
        if (code != SQLITE_DONE) {
            throw SqliteFailure("is not a readable preference database: " + Describe(database, code), IsCorruptCode(code));
        }
        if (!keyOk || !valueOk || columnCount != 2) {
            throw SqliteFailure("has a prefs table with unexpected columns (wanted key TEXT PRIMARY KEY, value INTEGER)", true);
        }
    } else if (hasOtherObjects) {
        // Somebody else's database: adding a table to it would change a file that is not ours (it
        // is moved aside whole instead).
        throw SqliteFailure("is a database without a prefs table", true);
    }

    connection_ = std::move(connection);
    if (hasPrefsTable) {
        Load();
    }
    if (readOnly_) {
        // Read whole; nothing is ever written through a read-only store.
        connection_.reset();
        return;
    }

    if (sqlite3_db_readonly(database, "main") == 1) {
        throw SqliteFailure("is read-only");
    }
    // A rollback journal deleted at each commit: the commit point is the journal's removal, and a
    // journal left by a crash is rolled back at the next open. A file switched to another mode
    // (WAL stays with the file) is put back to this one. FULL makes each commit wait for the disk,
    // so a value set just before a crash is still there.
    Execute(database, "PRAGMA journal_mode = DELETE");
    Execute(database, "PRAGMA synchronous = FULL");
    if (!hasPrefsTable) {
        Execute(database, kCreateTable);
    }
    connection_->upsert = Prepare(database, kUpsert);
    connection_->remove = Prepare(database, kDelete);
    connection_->removeAll = Prepare(database, kDeleteAll);
}

void SqlitePreferenceStore::Load() {
    sqlite3* database = connection_->database.get();
    Statement rows = Prepare(database, "SELECT key, value FROM prefs");
    int skipped = 0;
    int code = 0;
    while ((code = sqlite3_step(rows.get())) == SQLITE_ROW) {
        bool keyIsText = sqlite3_column_type(rows.get(), 0) == SQLITE_TEXT;
        bool valueIsInteger = sqlite3_column_type(rows.get(), 1) == SQLITE_INTEGER;
        sqlite3_int64 value = sqlite3_column_int64(rows.get(), 1);
        if (!keyIsText || !valueIsInteger || value < std::numeric_limits<int>::min() ||
            value > std::numeric_limits<int>::max()) {
            ++skipped;
            continue;
        }
        values_[ColumnText(rows.get(), 0)] = static_cast<int>(value);
    }
    if (code != SQLITE_DONE) {
        throw SqliteFailure("cannot be read: " + Describe(database, code), IsCorruptCode(code));
    }
    if (skipped > 0) {
        // The rows stay in the file untouched; only a write to the same key replaces them.
        Report(std::to_string(skipped) + " row(s) whose key is not text or whose value is not a 32-bit integer were ignored");
    }
}

void SqlitePreferenceStore::Report(const std::string& problem) {
    if (onError_) {
        onError_("preferences file " + file_.string() + ": " + problem);
    }
}

void SqlitePreferenceStore::FallBackToMemory(const std::string& problem) {
    // Whatever was loaded or set so far stays in values_: that is the memory the game goes on with.
    connection_.reset();
    Report(problem + "; preferences are kept in memory until the game quits");
}

int SqlitePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void SqlitePreferenceStore::SetInt(const std::string& key, int value) {
    auto found = values_.find(key);
    if (found != values_.end() && found->second == value) {
        // Nothing to commit; spares a disk flush for code that sets the same value every frame.
        return;
    }
    values_[key] = value;
    if (connection_ == nullptr) {
        return;
    }
    try {
        sqlite3* database = connection_->database.get();
        sqlite3_stmt* statement = connection_->upsert.get();
        BindKey(database, statement, key);
        sqlite3_bind_int64(statement, 2, value);
        Run(database, statement);
        PersistentFolder::Written(file_);
    } catch (const SqliteFailure& failure) {
        FallBackToMemory(std::string("cannot be written: ") + failure.what());
    }
}

bool SqlitePreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void SqlitePreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) == 0 || connection_ == nullptr) {
        return;
    }
    try {
        sqlite3* database = connection_->database.get();
        sqlite3_stmt* statement = connection_->remove.get();
        BindKey(database, statement, key);
        Run(database, statement);
        PersistentFolder::Written(file_);
    } catch (const SqliteFailure& failure) {
        FallBackToMemory(std::string("cannot be written: ") + failure.what());
    }
}

void SqlitePreferenceStore::DeleteAll() {
    values_.clear();
    if (connection_ == nullptr) {
        return;
    }
    try {
        Run(connection_->database.get(), connection_->removeAll.get());
        PersistentFolder::Written(file_);
    } catch (const SqliteFailure& failure) {
        FallBackToMemory(std::string("cannot be written: ") + failure.what());
    }
}

std::map<std::string, int> SqlitePreferenceStore::All() const { return values_; }

} // namespace engine
