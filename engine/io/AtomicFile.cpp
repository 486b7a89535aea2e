#include "engine/io/AtomicFile.h"
#include "engine/io/PersistentFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int errorNumber) {
    throw AtomicFileError(what + " " + path.string() + ": " + std::strerror(errorNumber), errorNumber);
}

// The temporary file of one write. It is created, locked (flock) through a descriptor of its own
// and held locked until it is renamed or removed, so that RemoveStaleTemporaries in any process
// tells a write under way from one a killed process left behind. Removed unless the write got as
// far as the rename.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        // A remover that found the file before it was locked may have taken it: then make another.
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string pattern = target.string() + AtomicFile::kTemporaryInfix + "XXXXXX";
            name_.assign(pattern.begin(), pattern.end());
            name_.push_back('\0');
            fd_ = ::mkstemp(name_.data());
            if (fd_ < 0) {
                Fail("cannot create a temporary file for", target, errno);
            }
            lockFd_ = ::open(name_.data(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (lockFd_ < 0) {
                const int error = errno;
                if (error == ENOENT) {
                    Discard();
                    continue;
                }
                ::unlink(name_.data());  // not yet visible to anyone but a remover, which skips it
                Discard();
                Fail("cannot lock the temporary file for", target, error);
            }
            while (::flock(lockFd_, LOCK_EX) != 0) {
                if (errno != EINTR) {
                    const int error = errno;
                    Discard();
                    Fail("cannot lock the temporary file for", target, error);
                }
            }
            if (StillNamed()) return;
            Discard();
        }
        Fail("cannot keep a temporary file for", target, EAGAIN);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        // Unlinked while still locked, so no remover can take the name for a stale file first.
        if (!renamed_) {
            ::unlink(name_.data());
        }
        if (lockFd_ >= 0) {
            ::close(lockFd_);
        }
    }

    int fd() const { return fd_; }
    const char* name() const { return name_.data(); }

    // close() can report a delayed write error (NFS, quota), so it is checked, not left to the
    // destructor. The lock stays held through its own descriptor until the file is renamed.
    int Close() {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    void MarkRenamed() { renamed_ = true; }

private:
    // The name still leads to the file this object has locked.
    bool StillNamed() const {
        struct stat held {}, named {};
        return ::fstat(lockFd_, &held) == 0 && ::lstat(name_.data(), &named) == 0 && held.st_dev == named.st_dev &&
               held.st_ino == named.st_ino;
    }
    // Gives up this attempt's file: removed only if the name still leads to it.
    void Discard() {
        if (lockFd_ >= 0 && StillNamed()) {
            ::unlink(name_.data());
        }
        if (fd_ >= 0) ::close(fd_);
        if (lockFd_ >= 0) ::close(lockFd_);
        fd_ = -1;
        lockFd_ = -1;
    }

    std::vector<char> name_;
    int fd_ = -1;
    int lockFd_ = -1;
    bool renamed_ = false;
};

void WriteAll(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("cannot write", path, errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void SyncFolder(const std::filesystem::path& folder, const std::filesystem::path& path) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Fail("replaced but cannot open its folder to flush it for", path, errno);
    }
    int result = ::fsync(fd);
    int syncError = errno;
    ::close(fd);
    // Some file systems cannot flush a folder at all; the rename is then as durable as it gets.
    if (result != 0 && syncError != EINVAL && syncError != EROFS) {
        Fail("replaced but cannot flush the folder of", path, syncError);
    }
}

// Removes a temporary file that no live write holds: a regular file itself (a link of that name is
// left alone, as is anything else) whose lock can be taken at once. The name is checked to still
// lead to the locked file before it goes, so a file renamed into place meanwhile is never touched.
bool RemoveIfUnheld(const std::filesystem::path& entry) {
    const int fd = ::open(entry.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    bool removed = false;
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(entry.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
        removed = ::unlink(entry.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}

} // namespace

std::function<void(const std::filesystem::path&)>& AtomicFile::BeforeRenameHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

void AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (path.empty() || !path.has_filename()) {
        throw AtomicFileError("cannot write a file without a name: '" + path.string() + "'", EINVAL);
    }
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }

    TemporaryFile temporary(path);
    mode_t mode = 0644;
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        mode = existing.st_mode & 07777;
    }
    if (::fchmod(temporary.fd(), mode) != 0) {
        Fail("cannot set permissions of the temporary file for", path, errno);
    }
    WriteAll(temporary.fd(), bytes.data(), bytes.size(), path);
    if (::fsync(temporary.fd()) != 0) {
        Fail("cannot flush to disk", path, errno);
    }
    if (temporary.Close() != 0) {
        Fail("cannot close the temporary file for", path, errno);
    }
    if (auto& hook = BeforeRenameHook()) hook(temporary.name());
    if (::rename(temporary.name(), path.c_str()) != 0) {
        Fail("cannot replace", path, errno);
    }
    temporary.MarkRenamed();
    SyncFolder(folder, path);
    PersistentFolder::Written(path);
}

bool AtomicFile::RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifndef __EMSCRIPTEN__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    struct stat taken {};
    if (::lstat(to.c_str(), &taken) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes) {
    Write(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<std::uint8_t> AtomicFile::Read(const std::filesystem::path& path) {
    // Opened without blocking, so that a FIFO in the file's place is refused below instead of
    // waiting for a writer that never comes.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Fail("cannot open", path, errno);
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Fail("cannot read", path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        const bool folder = S_ISDIR(info.st_mode);
        throw AtomicFileError("cannot read " + path.string() + ": it is " +
                                  (folder ? "a folder" : S_ISFIFO(info.st_mode) ? "a FIFO" : "not a regular file"),
                              folder ? EISDIR : EINVAL);
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        Fail("cannot read", path, errno);
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("cannot read", path, errno);
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const std::string prefix = path.filename().string() + kTemporaryInfix;
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder, ec);
    for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        const std::string name = entries->path().filename().string();
        // Exactly the names mkstemp makes from the pattern: the prefix and six letters or digits.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0 ||
            !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; })) {
            continue;
        }
        if (RemoveIfUnheld(folder / name)) {
            ++removed;
        }
    }
    return removed;
}

std::string AtomicFile::ReadText(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes = Read(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace engine
