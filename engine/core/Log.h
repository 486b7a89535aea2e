// The engine's log: information, warning and error lines, with the app-wide switch that mutes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    bool muted;  // written while the switch was off: not shown, still traced
};

// Keeps the most recent lines only, so a run of any length holds a bounded log: at most
// kMaxEntries lines and kMaxBytes of their text. The oldest lines make room for new ones and are
// counted; every line still reaches the echo and the listener when it is written.
class Log {
public:
    static constexpr std::size_t kMaxEntries = 20000;
    static constexpr std::size_t kMaxBytes = 4u << 20;

    void Write(LogLevel level, std::string message);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    // Print shown lines to standard error (hosts turn this on).
    void SetEcho(bool on) { echo_ = on; }
    // The lines still held, oldest first.
    const std::deque<LogEntry>& Entries() const { return entries_; }
    // Lines written since the start (held, dropped for room or cleared); the line held at
    // Entries()[i] was the (Written() - Entries().size() + i)-th.
    std::uint64_t Written() const { return written_; }
    // Lines dropped to keep the log within its bounds.
    std::uint64_t Dropped() const { return dropped_; }
    // True when a line with exactly this text is held (muted or not).
    bool Contains(const std::string& message) const;
    void Clear()
    {
        entries_.clear();
        bytes_ = 0;
    }
    void SetListener(std::function<void(const LogEntry&)> listener) { listener_ = std::move(listener); }

private:
    bool enabled_ = true;
    bool echo_ = false;
    std::deque<LogEntry> entries_;
    std::size_t bytes_ = 0;
    std::uint64_t written_ = 0;
    std::uint64_t dropped_ = 0;
    std::function<void(const LogEntry&)> listener_;
};

}  // namespace engine
