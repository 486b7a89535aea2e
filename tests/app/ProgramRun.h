// Shared pieces of the tests that run the program itself: a scratch folder per test, the program
// run with its output kept, and a run's trace read for comparison.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace programrun {

namespace fs = std::filesystem;

// An empty folder tallowby-KIND-NAME-PID in the temporary folder.
inline fs::path TempDir(const std::string& kind, const std::string& name) {
    auto dir = fs::temp_directory_path() / ("tallowby-" + kind + "-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

inline std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
    int code;
    std::string output;
};

// Runs the program with `args` (already quoted), its output into `log`. The leak checker is off:
// these are runs of the program, not of the test.
inline Outcome Program(const std::string& args, const fs::path& log) {
    const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 '") + TALLOWBY_BINARY + "' " + args + " > '" +
                            log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(log)};
}

// The trace without what names the data folder, so two runs in two folders compare, and without
// the texts of log lines (script lines quote their event's index).
inline std::vector<nlohmann::json> Trace(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto r = nlohmann::json::parse(line);
        r.erase("dataDir");
        if (r.value("kind", "") == "log") r.erase("message");
        out.push_back(r);
    }
    return out;
}

}  // namespace programrun
