/*
 * Holds recent log lines in a queue bounded by count and text size, after offering each to
 * standard error and the listener.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}
}  // namespace

void Log::Write(LogLevel level, std::string message) {
    LogEntry e{level, std::move(message), !enabled_};
    if (echo_ && !e.muted) std::fprintf(stderr, "[%s] %s\n", LevelName(level), e.message.c_str());
    // The listener gets muted lines too, and runs before the line is stored, so Entries does not
    // hold it yet.
    if (listener_) listener_(e);
    ++written_;
    // The size is counted before the move, which may leave the message empty.
    bytes_ += e.message.size();
    entries_.push_back(std::move(e));
    // The newest line always stays, however long it is.
    while (entries_.size() > 1 && (entries_.size() > kMaxEntries || bytes_ > kMaxBytes)) {
        bytes_ -= entries_.front().message.size();
        entries_.pop_front();
        ++dropped_;
    }
}

bool Log::Contains(const std::string& message) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == message; });
}

}  // namespace engine
