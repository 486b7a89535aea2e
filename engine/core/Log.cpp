/*
 * Records each log line in memory and, on the way, passes it to standard error and the listener;
 * muting stops only the printing.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
// A long run must not grow without bound; tests look at recent lines only.
constexpr std::size_t kMaxEntries = 20000;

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
    if (listener_) listener_(e);
    // Drops the oldest half in one go, so the costly shift happens once per 10000 lines and not on
    // each write: at 20000 entries, 10000 go and the new one makes 10001.
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 2);
    entries_.push_back(std::move(e));
}

bool Log::Contains(const std::string& message) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == message; });
}

}  // namespace engine
