// Keeps other processes of the game off a data folder while one uses it: an exclusive lock on the
// file "tallowby.lock" in the folder, held for as long as the object lives and released by the
// system when the process ends, however it ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// The folder is held by another process (or could not be locked); the message says which and why.
class DataFolderBusy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataFolderLock {
public:
    static constexpr const char* kFileName = "tallowby.lock";
    // What holds the lock, written into the lock file beside the holder's process id.
    static constexpr const char* kGame = "game";
    static constexpr const char* kSaveWrite = "save write";
    static constexpr const char* kAdsConfig = "ads config";

    // Takes the lock for `holder` (kGame, kSaveWrite or kAdsConfig). A folder held by a game is refused at once;
    // one held by a short command is waited for up to `wait`, then refused. Throws DataFolderBusy.
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, const std::string& holder,
                                                   std::chrono::milliseconds wait = kShortHolderWait);
    // How long a short command (a save write) may take before the next user of the folder gives up.
    static constexpr std::chrono::milliseconds kShortHolderWait{10000};

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& file() const { return file_; }

private:
    DataFolderLock(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}
    std::filesystem::path file_;
    int fd_;
};

}  // namespace engine
