// The preference store of a normal run: one SQLite file in the data folder, one row per key, every
// change committed before the call returns, reads served from memory.
#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine {

class SqlitePreferenceStore : public PreferenceStore {
public:
    using ErrorHandler = std::function<void(const std::string& message)>;

    // Opens or creates file and loads every value. A file that is not a preference database (not a
    // database, damaged, another schema) is moved aside to the first free name of prefs.db.bad,
    // .bad.1, ... (its journal with it) and a fresh store is made, reported through onError. A file
    // that cannot be opened, is not a regular file, or fails later is reported once through
    // onError; the store then keeps working in memory with the values it had, and leaves the file
    // as it is.
    SqlitePreferenceStore(std::filesystem::path file, ErrorHandler onError);
    ~SqlitePreferenceStore() override;

    // Every value of file, for a reader that must not change anything: the file is opened
    // read-only, and an absent file reads as no values and is not created. A file that cannot be
    // read is reported through onError and reads as the values read before the failure.
    // A path that is not a regular file (a FIFO, a folder) is reported and reads as no values.
    static std::map<std::string, int> ReadAll(const std::filesystem::path& file, const ErrorHandler& onError);
    // True when file has a journal beside it that a crash left behind (or a writer is using).
    static bool HasHotJournal(const std::filesystem::path& file);
    // Opens file for writing once so that SQLite rolls the unfinished transaction of its journal
    // back; only while nobody else uses the store. False (reported) when it cannot.
    static bool RecoverJournal(const std::filesystem::path& file, const ErrorHandler& onError);
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::map<std::string, int> All() const override;

    const std::filesystem::path& file() const { return file_; }
    // False once the file has failed and the store lives in memory only.
    bool isPersistent() const { return connection_ != nullptr; }

private:
    struct Connection;
    struct ReadOnlyTag {};
    SqlitePreferenceStore(std::filesystem::path file, ErrorHandler onError, ReadOnlyTag);

    void Open();
    void Load();
    void Report(const std::string& problem);
    void FallBackToMemory(const std::string& problem);
    // The new name of the file (its file name), or "" when it could not be moved.
    std::string MoveAside();

    std::filesystem::path file_;
    ErrorHandler onError_;
    std::map<std::string, int> values_;
    std::unique_ptr<Connection> connection_;
    bool readOnly_ = false;
};

} // namespace engine
