/*
 * Checks the lock that keeps a data folder to one user at a time. Acquire returns an object that
 * holds the lock while it lives, and throws DataFolderBusy with a message for the player when it
 * cannot get it. The kind of holder decides what others do: a running game is reported at once,
 * whereas a save write is waited for up to the time given.
 */
#include "engine/io/DataFolderLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::DataFolderBusy;
using engine::DataFolderLock;
using namespace std::chrono_literals;

struct DataFolderLockTest : ::testing::Test {
    DataFolderLockTest() {
        std::string pattern = (fs::temp_directory_path() / "tallowby-lock-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    ~DataFolderLockTest() override { fs::remove_all(folder); }
    // Tries to take the lock and returns the text of the refusal. An empty string means that it
    // succeeded; the lock is then let go at once, since the result is not kept.
    std::string BusyMessage(const std::string& holder, std::chrono::milliseconds wait) const {
        try {
            DataFolderLock::Acquire(folder, holder, wait);
        } catch (const DataFolderBusy& e) {
            return e.what();
        }
        return "";
    }
    fs::path folder;
};

TEST_F(DataFolderLockTest, AGameHoldsTheFolderUntilItEndsAndOthersAreToldWhoHasIt) {
    // The pid is this process's own: a second Acquire is refused even within the process that
    // holds the lock.
    const std::string expected = "the data folder " + folder.string() + " is in use by a running game (pid " +
                                 std::to_string(::getpid()) +
                                 "); one tallowby at a time can use a data folder (close it, or pass another --data-dir)";
    {
        auto game = DataFolderLock::Acquire(folder, DataFolderLock::kGame);
        EXPECT_EQ(game->file(), folder / "tallowby.lock");
        // Refused at once, however long the other may wait: a game does not end by itself.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(BusyMessage(DataFolderLock::kGame, 5s), expected);
        EXPECT_EQ(BusyMessage(DataFolderLock::kSaveWrite, 5s), expected);
        // Both refusals together stay under 2 s although each was allowed 5 s, which shows that
        // neither waited.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    }
    EXPECT_NO_THROW(DataFolderLock::Acquire(folder, DataFolderLock::kGame));
}

TEST_F(DataFolderLockTest, AShortHolderIsWaitedForAndOneThatStaysIsReported) {
    auto write = DataFolderLock::Acquire(folder, DataFolderLock::kSaveWrite);
    EXPECT_EQ(BusyMessage(DataFolderLock::kGame, 50ms),
              "the data folder " + folder.string() + " is in use by a save write (pid " + std::to_string(::getpid()) +
                  "); one tallowby at a time can use a data folder (close it, or pass another --data-dir)");
    // Waits on its own thread, for at most 10 s, so that this one can release the lock meanwhile.
    auto waiting = std::async(std::launch::async, [&] { return DataFolderLock::Acquire(folder, DataFolderLock::kGame, 10s); });
    // Still waiting after 100 ms: the lock has neither been handed over nor been refused early.
    EXPECT_EQ(waiting.wait_for(100ms), std::future_status::timeout);
    write.reset();
    auto game = waiting.get();
    EXPECT_NE(game, nullptr);
}

TEST_F(DataFolderLockTest, TheLineOfAHolderThatIsGoneDoesNotCount) {
    // A game killed while holding the lock: the lock went with it, its line stayed.
    std::ofstream(folder / "tallowby.lock") << "999999999 game\n";
    // With a wait of 0 ms there is no second chance: the lock must be free at the first try,
    // whatever the line in the file says.
    EXPECT_NO_THROW(DataFolderLock::Acquire(folder, DataFolderLock::kSaveWrite, 0ms));
    // A folder that cannot hold the lock file.
    const fs::path missing = folder / "missing";
    try {
        DataFolderLock::Acquire(missing, DataFolderLock::kGame);
        FAIL() << "locked a folder that does not exist";
    } catch (const DataFolderBusy& e) {
        // A lock file that cannot be opened gives the same exception type, but a message with the
        // system's reason instead of a holder.
        EXPECT_EQ(std::string(e.what()),
                  "cannot lock the data folder " + missing.string() + ": tallowby.lock: No such file or directory");
    }
}

}  // namespace
