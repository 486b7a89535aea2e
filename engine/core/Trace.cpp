/*
 * Turns each event into a JSON record, stamped with frame and time when a runtime exists, for the
 * file, memory or both.
 */
#include "engine/core/Trace.h"

#include "engine/core/Runtime.h"

namespace engine {

bool Trace::Open(const std::filesystem::path& file) {
    // Opened aside first, so a failed Open leaves the current file in use.
    auto f = std::make_unique<std::ofstream>(file, std::ios::out | std::ios::trunc);
    if (!*f) return false;
    file_ = std::move(f);
    return true;
}

void Trace::Close() {
    if (file_) {
        file_->close();
        if (!*file_) failed_ = true;
    }
    file_.reset();
}

void Trace::Write(const std::string& kind, nlohmann::json fields) {
    if (!Active()) return;
    nlohmann::json record = nlohmann::json::object();
    record["kind"] = kind;
    if (auto* rt = Runtime::CurrentOrNull()) {
        record["frame"] = rt->GetClock().frameCount;
        record["time"] = rt->GetClock().time;
    }
    // Copied last, so a caller's field named kind, frame or time replaces the stamped value.
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) record[k] = v;
    if (file_) {
        *file_ << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        file_->flush();
        if (!*file_) {
            failed_ = true;
            // The failure stays in failed_; clearing the stream lets later records be tried.
            file_->clear();
        }
    }
    if (capture_) captured_.push_back(std::move(record));
}

std::vector<nlohmann::json> Trace::OfKind(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (auto& r : captured_)
        if (r.value("kind", "") == kind) out.push_back(r);
    return out;
}

}  // namespace engine
