#include "engine/io/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace engine {

namespace {

struct Holder {
    std::string pid;   // digits, or empty when the file does not say
    std::string what;  // kGame, kSaveWrite, or empty
};

// The lock file says "PID HOLDER\n". A holder that has just taken the lock may not have written it yet.
Holder ReadHolder(int fd) {
    char buffer[128] = {};
    const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    Holder h;
    if (got <= 0) return h;
    const std::string text(buffer, static_cast<std::size_t>(got));
    const auto space = text.find(' ');
    const auto end = text.find('\n');
    if (space == std::string::npos || end == std::string::npos || space == 0 || end < space) return h;
    const std::string pid = text.substr(0, space);
    if (pid.find_first_not_of("0123456789") != std::string::npos) return h;
    const std::string what = text.substr(space + 1, end - space - 1);
    if (what != DataFolderLock::kGame && what != DataFolderLock::kSaveWrite) return h;
    // A holder killed before it could clear its line left it behind; the new holder has not yet
    // written its own.
    if (pid.size() > 9) return h;
    const auto id = static_cast<pid_t>(std::stol(pid));
    if (id <= 0 || (::kill(id, 0) != 0 && errno == ESRCH)) return h;
    return {pid, what};
}

std::string Describe(const Holder& h) {
    if (h.what.empty()) return "another tallowby process";
    const std::string what = h.what == DataFolderLock::kGame        ? "a running game"
                             : h.what == DataFolderLock::kSaveWrite ? "a save write"
                                                                    : "tallowby " + h.what;
    return what + " (pid " + h.pid + ")";
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, const std::string& holder,
                                                        std::chrono::milliseconds wait) {
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        throw DataFolderBusy("cannot lock the data folder " + folder.string() + ": " + file.filename().string() + ": " +
                             std::strerror(errno));
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        const int error = errno;
        if (error == EINTR) continue;
        if (error != EWOULDBLOCK) {
            ::close(fd);
            throw DataFolderBusy("cannot lock the data folder " + folder.string() + ": " + std::strerror(error));
        }
        const Holder h = ReadHolder(fd);
        // A game holds the folder for as long as it plays: waiting for it would look like a hang.
        if (h.what == kGame || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            throw DataFolderBusy("the data folder " + folder.string() + " is in use by " + Describe(h) +
                                 "; one tallowby at a time can use a data folder (close it, or pass another --data-dir)");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Who holds it, for the message of the next one to try. Best effort: the lock itself is what counts.
    const std::string text = std::to_string(::getpid()) + " " + holder + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
        // A full disk still leaves the lock held; the next process then only cannot say who holds it.
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(file, fd));
}

DataFolderLock::~DataFolderLock() {
    // Cleared while still held, so that nobody reads it as the line of the next holder.
    if (::ftruncate(fd_, 0) != 0) {
        // Nothing to do: a stale line names a process that is gone, which readers check.
    }
    ::close(fd_);
}

}  // namespace engine
