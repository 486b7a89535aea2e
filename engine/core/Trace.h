// The JSON-lines record of what a run did (log lines, scene loads, preference and save writes, web
// requests, URLs opened, ad calls), written with --trace for tests, QA and support.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Trace {
public:
    bool Open(const std::filesystem::path& file);
    void Close();
    // Keep records in memory too (tests read them back).
    void SetCapture(bool on) { capture_ = on; }
    // Adds "kind", "frame" and "time" to the record.
    void Write(const std::string& kind, nlohmann::json fields = nlohmann::json::object());
    const std::vector<nlohmann::json>& Captured() const { return captured_; }
    std::vector<nlohmann::json> OfKind(const std::string& kind) const;
    bool Active() const { return file_ != nullptr || capture_; }
    // True once a record could not be written to the file (a full disk, /dev/full).
    bool Failed() const { return failed_; }

private:
    std::unique_ptr<std::ofstream> file_;
    bool capture_ = false;
    bool failed_ = false;
    std::vector<nlohmann::json> captured_;
};

}  // namespace engine
