// A content folder of its own for one test (resources written by the test), removed afterwards.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine::testing {

class TempContent {
public:
    TempContent() {
        // The process id separates test processes and the counter separates folders within one, so
        // tests running at the same time do not share files.
        static std::atomic<int> counter{0};
        root_ = std::filesystem::temp_directory_path() /
                ("tallowby-render-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A folder left by an earlier process with the same id is cleared first, so the test
        // starts with an empty resources folder.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "resources");
    }
    ~TempContent() {
        // The overload with an error code does not throw when removal fails; an exception leaving
        // a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Writes content/resources/<relative>, making folders as needed.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        return WriteBytes(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    std::filesystem::path WriteBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) const {
        auto path = root_ / "resources" / relative;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so a caller can read the file
        // as soon as it has the path.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

private:
    std::filesystem::path root_;
};

}  // namespace engine::testing
