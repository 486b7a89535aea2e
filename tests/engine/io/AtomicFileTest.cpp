/*
 * Checks file replacement that is all or nothing: Write puts the content in a temporary file
 * beside the target and renames it into place, so a failure leaves the old content and no
 * temporary file. The tests make the parent, the rename and the write itself fail, and look at the
 * folder afterwards through Leftovers. Others cover what Read refuses and which temporary files
 * RemoveStaleTemporaries may delete, also while writes are under way in the same process or in
 * others. Each test works in a fresh folder that the fixture removes.
 */
#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    // mkdtemp creates the folder and writes its final name over the X's in place, so the pattern
    // has to be a writable string and not a literal.
    AtomicFileTest() {
        std::string pattern = (fs::temp_directory_path() / "tallowby-atomicfile-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~AtomicFileTest() override {
        std::error_code ignored;
        // The overload with an error code does not throw, which matters in a destructor: an
        // exception leaving it would end the whole test program.
        fs::remove_all(folder_, ignored);
    }

    // Everything in the folder except the names given, so a stray temporary file shows up.
    std::vector<std::string> Leftovers(std::initializer_list<std::string> expected) const {
        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
                others.push_back(name);
            }
        }
        return others;
    }

    fs::path folder_;
};

using AtomicFile = AtomicFileTest;

TEST_F(AtomicFile, WritesNewFileAndReadsItBack) {
    fs::path file = folder_ / "save.dat";
    // The length is given because the text holds a zero byte: 6 + 1 + 4 + 1 + 6 = 18. Without it
    // the string would end after "binary".
    const std::string content("binary\0with\xff bytes", 18);
    engine::AtomicFile::Write(file, content);
    EXPECT_EQ(engine::AtomicFile::ReadText(file), content);
    std::vector<std::uint8_t> bytes = engine::AtomicFile::Read(file);
    EXPECT_EQ(bytes.size(), content.size());
    // A new file gets mode 0644, so others can read it.
    EXPECT_EQ((fs::status(file).permissions() & fs::perms::all),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(Leftovers({"save.dat"}).empty());
}

TEST_F(AtomicFile, ReplacesContentAndKeepsPermissions) {
    fs::path file = folder_ / "save.dat";
    engine::AtomicFile::Write(file, std::string(10000, 'a'));
    // Narrowed to 0600. The rename puts a different file in place of this one, so the mode
    // survives only if Write carries it over.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // Much shorter than the 10000 bytes before it, so any rest of the old content would show.
    engine::AtomicFile::Write(file, std::string_view("short"));
    EXPECT_EQ(engine::AtomicFile::ReadText(file), "short");
    EXPECT_EQ((fs::status(file).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
    engine::AtomicFile::Write(file, std::string_view(""));
    EXPECT_EQ(engine::AtomicFile::ReadText(file), "");
    EXPECT_TRUE(Leftovers({"save.dat"}).empty());
}

TEST_F(AtomicFile, FailsWhenParentIsARegularFile) {
    fs::path notAFolder = folder_ / "plain";
    std::ofstream(notAFolder) << "keep";
    try {
        engine::AtomicFile::Write(notAFolder / "save.dat", std::string_view("new"));
        FAIL() << "write under a regular file succeeded";
    } catch (const engine::AtomicFileError& error) {
        // The error keeps the system's errno, and its message names the file that was to be
        // written.
        EXPECT_EQ(error.errorNumber(), ENOTDIR);
        EXPECT_NE(std::string(error.what()).find("save.dat"), std::string::npos) << error.what();
    }
    EXPECT_EQ(engine::AtomicFile::ReadText(notAFolder), "keep");
    EXPECT_TRUE(Leftovers({"plain"}).empty());
}

TEST_F(AtomicFile, FailedRenameLeavesTargetAndNoTemporaryFile) {
    fs::path target = folder_ / "save.dat";
    // A file cannot be renamed over a folder, so this write gets as far as its last step and fails
    // there, with the temporary file already made.
    fs::create_directory(target);
    std::ofstream(target / "inside") << "keep";
    EXPECT_THROW(engine::AtomicFile::Write(target, std::string_view("new")), engine::AtomicFileError);
    EXPECT_EQ(engine::AtomicFile::ReadText(target / "inside"), "keep");
    EXPECT_TRUE(Leftovers({"save.dat"}).empty());
}

// A file size limit makes write() fail half way, like a full disk would.
TEST_F(AtomicFile, FailedWriteLeavesOldContentAndNoTemporaryFile) {
    fs::path file = folder_ / "save.dat";
    engine::AtomicFile::Write(file, std::string_view("old content"));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets write()
    // return EFBIG instead, which is the error wanted here.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // afterwards.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Stays 0 if Write does not throw, and the comparison with EFBIG then fails.
    int errorNumber = 0;
    try {
        // 64 KiB against a limit of 4096 bytes: the start of the content fits and the rest does
        // not.
        engine::AtomicFile::Write(file, std::string(64 * 1024, 'n'));
    } catch (const engine::AtomicFileError& error) {
        errorNumber = error.errorNumber();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and handler apply to the whole process, so both are put back before the checks and the
    // tests that follow.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(errorNumber, EFBIG);
    EXPECT_EQ(engine::AtomicFile::ReadText(file), "old content");
    EXPECT_TRUE(Leftovers({"save.dat"}).empty());
}

TEST_F(AtomicFile, RejectsPathWithoutName) {
    EXPECT_THROW(engine::AtomicFile::Write("", std::string_view("x")), engine::AtomicFileError);
    // Appending an empty name leaves a path that ends in a slash, whose file name is empty.
    EXPECT_THROW(engine::AtomicFile::Write(folder_ / "", std::string_view("x")), engine::AtomicFileError);
}

TEST_F(AtomicFile, ReadReportsMissingFileAndFolder) {
    try {
        engine::AtomicFile::Read(folder_ / "missing");
        FAIL() << "read of a missing file succeeded";
    } catch (const engine::AtomicFileError& error) {
        EXPECT_EQ(error.errorNumber(), ENOENT);
    }
    try {
        engine::AtomicFile::Read(folder_);
        FAIL() << "read of a folder succeeded";
    } catch (const engine::AtomicFileError& error) {
        EXPECT_EQ(error.errorNumber(), EISDIR);
    }
}

// Opening a FIFO for reading waits for a writer; a save file's place taken by one must not hang
// the start-up. Should Read wait after all, the test opens the other end so that it ends.
TEST_F(AtomicFile, ReadRefusesAFifoAndOtherNonRegularFilesWithoutWaiting) {
    fs::path fifo = folder_ / "save.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Read runs on its own thread so that this one can notice when it takes too long.
    auto reading = std::async(std::launch::async, [&] {
        try {
            engine::AtomicFile::Read(fifo);
            return std::string("read");
        } catch (const engine::AtomicFileError& error) {
            return std::string(error.what());
        }
    });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Opening the write end lets a waiting reader go on, and closing it gives that reader the
        // end of the file. Without this the future would wait for its thread for ever. O_NONBLOCK
        // makes the open fail rather than wait when there is no reader.
        int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        FAIL() << "Read waited on the FIFO: " << reading.get();
    }
    EXPECT_NE(reading.get().find("it is a FIFO"), std::string::npos) << reading.get();
    try {
        engine::AtomicFile::Read("/dev/null");
        FAIL() << "read of a device succeeded";
    } catch (const engine::AtomicFileError& error) {
        EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos) << error.what();
    }
}

TEST_F(AtomicFile, RemovesOnlyTheStaleTemporaryFilesOfThatPath) {
    fs::path file = folder_ / "save.dat";
    engine::AtomicFile::Write(file, std::string_view("kept"));
    fs::path outside = folder_ / "outside";
    std::ofstream(outside) << "not ours";
    // Only the first two names fit: the target's name, ".tmp-" and exactly six letters or digits.
    // The others have three characters, seven, an underscore, another file's name, none at all, or
    // no dot before "tmp".
    for (const char* name : {"save.dat.tmp-Ab12Cd", "save.dat.tmp-xYz789", "save.dat.tmp-abc", "save.dat.tmp-Ab12Cd7",
                             "save.dat.tmp-Ab_2Cd", "other.dat.tmp-Ab12Cd", "save.dat.tmp-", "save.dattmp-Ab12Cd"}) {
        std::ofstream(folder_ / name) << "x";
    }
    // The link and the folder below have fitting names but are not regular files, so both stay,
    // and so does the file the link points to.
    fs::create_symlink(outside, folder_ / "save.dat.tmp-LiNk01");
    fs::create_directory(folder_ / "save.dat.tmp-FoLdEr");
    EXPECT_EQ(engine::AtomicFile::RemoveStaleTemporaries(file), 2);
    auto left = Leftovers({"save.dat", "outside"});
    // A folder is listed in no fixed order, so the names are sorted before the comparison.
    // Capitals come before small letters in it.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.dat.tmp-Ab12Cd", "save.dat.tmp-", "save.dat.tmp-Ab12Cd7",
                                              "save.dat.tmp-Ab_2Cd", "save.dat.tmp-FoLdEr", "save.dat.tmp-LiNk01",
                                              "save.dat.tmp-abc", "save.dattmp-Ab12Cd"}));
    EXPECT_EQ(engine::AtomicFile::ReadText(outside), "not ours");
    EXPECT_EQ(engine::AtomicFile::ReadText(file), "kept");
    // A folder that does not exist has nothing to remove: the answer is 0, not an exception.
    EXPECT_EQ(engine::AtomicFile::RemoveStaleTemporaries(folder_ / "missing-folder" / "save.dat"), 0);
}

// A write under way holds its temporary file: a removal of stale ones at that moment, in this
// process or another, leaves it alone, and the write completes. Once no write holds one, it goes.
TEST_F(AtomicFile, RemovalOfStaleTemporariesLeavesTheFileOfAWriteUnderWay) {
    fs::path file = folder_ / "save.dat";
    // Starts at -1, which no removal returns, so a hook that never ran is noticed.
    int removedDuringWrite = -1;
    bool temporaryStayed = false;
    // Write calls this with the temporary file's path when the content is written but not yet
    // renamed. That gives the test a fixed moment within a write, with no need for a second
    // thread.
    engine::AtomicFile::BeforeRenameHook() = [&](const fs::path& temporary) {
        removedDuringWrite = engine::AtomicFile::RemoveStaleTemporaries(file);
        temporaryStayed = fs::exists(temporary);
        // What a killed write leaves: a file of the pattern that nobody holds.
        std::ofstream(folder_ / "save.dat.tmp-K1lled") << "half";
    };
    EXPECT_NO_THROW(engine::AtomicFile::Write(file, std::string_view("whole")));
    // The hook outlives this test and refers to its local variables, so it must be cleared before
    // they go.
    engine::AtomicFile::BeforeRenameHook() = nullptr;
    EXPECT_EQ(removedDuringWrite, 0);
    EXPECT_TRUE(temporaryStayed);
    EXPECT_EQ(engine::AtomicFile::ReadText(file), "whole");
    // The one removed is the file left by the hook. It was made after the removal inside the hook,
    // which is why that one counted 0.
    EXPECT_EQ(engine::AtomicFile::RemoveStaleTemporaries(file), 1);
    EXPECT_EQ(Leftovers({"save.dat"}), std::vector<std::string>{});
}

// Several processes at once: writers replace the file over and over while others remove stale
// temporaries; no write fails and the file always holds one whole write.
TEST_F(AtomicFile, ConcurrentWritersAndRemoversInOtherProcessesDoNotBreakEachOther) {
    const fs::path file = folder_ / "save.dat";
    const std::string a(64 * 1024, 'a'), b(64 * 1024, 'b');
    // Written before the first fork, so the readers find a whole file from the start.
    engine::AtomicFile::Write(file, std::string_view(a));
    std::vector<pid_t> children;
    for (int p = 0; p < 6; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit below. A return would run the fixture's destructor, which
        // deletes the folder the other processes still use, and then go on with the remaining
        // tests.
        if (pid == 0) {
            int failures = 0;
            for (int i = 0; i < 150; ++i) {
                try {
                    // Processes 0, 2 and 4 write, while 1, 3 and 5 remove and read. A mix of both
                    // letters or a short file means a reader saw part of a write.
                    if (p % 2 == 0) {
                        engine::AtomicFile::Write(file, std::string_view(i % 2 ? a : b));
                    } else {
                        engine::AtomicFile::RemoveStaleTemporaries(file);
                        const std::string seen = engine::AtomicFile::ReadText(file);
                        if (seen != a && seen != b) ++failures;
                    }
                } catch (const std::exception&) {
                    ++failures;
                }
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The exit status means something only after a normal exit, so WIFEXITED is asked first; a
        // child ended by a signal counts as a failure.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << pid << " saw a failure";
    }
    EXPECT_EQ(Leftovers({"save.dat"}), std::vector<std::string>{});
}

} // namespace
