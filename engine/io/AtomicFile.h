// Whole-file reads and crash-safe whole-file writes: a reader sees either the old content or the
// new one, never a mix, even when the program or the machine stops in the middle of a write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AtomicFileError : public std::runtime_error {
public:
    AtomicFileError(const std::string& message, int errorNumber)
        : std::runtime_error(message), errorNumber_(errorNumber) {}

    // errno of the failed call (ENOENT for a missing file on Read), 0 when none applies.
    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

class AtomicFile {
public:
    // Writes to a temporary file beside path (locked while it exists, see RemoveStaleTemporaries),
    // flushes it to disk, renames it over path and flushes the folder. On failure path keeps its
    // old content, the temporary file is removed and AtomicFileError is thrown. A replaced file keeps its permission bits; a new one gets 0644.
    static void Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    static void Write(const std::filesystem::path& path, std::string_view bytes);

    // Throws AtomicFileError (errorNumber() == ENOENT when the file does not exist). Anything but a
    // regular file (a folder, a FIFO, a device) is refused without waiting on it.
    static std::vector<std::uint8_t> Read(const std::filesystem::path& path);

    // Renames without replacing anything: false with errno EEXIST when `to` is taken. Where the file
    // system has no such rename, the name is checked first (as good as it gets there).
    static bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
    static std::string ReadText(const std::filesystem::path& path);

    // The temporary file of a write to path is named path + kTemporaryInfix + six letters or digits.
    static constexpr const char* kTemporaryInfix = ".tmp-";
    // Removes the temporary files that writes to path left behind when the process was killed before
    // the rename: regular files of exactly that name pattern in path's folder, nothing else (links
    // are not followed). A write under way holds a lock (flock) on its temporary file until the
    // rename, so the temporary files of live writes, in this process or any other, are left alone.
    // Returns how many it removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& path);

    // Fault injection for crash tests: called with the flushed temporary file just before the
    // rename. Empty in normal runs.
    static std::function<void(const std::filesystem::path&)>& BeforeRenameHook();
};

} // namespace engine
