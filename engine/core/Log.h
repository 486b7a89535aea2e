// The engine's log: information, warning and error lines, with the app-wide switch that mutes them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    bool muted;  // written while the switch was off: not shown, still traced
};

class Log {
public:
    void Write(LogLevel level, std::string message);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    // Print shown lines to standard error (hosts turn this on).
    void SetEcho(bool on) { echo_ = on; }
    const std::vector<LogEntry>& Entries() const { return entries_; }
    // True when a line with exactly this text was written (muted or not).
    bool Contains(const std::string& message) const;
    void Clear() { entries_.clear(); }
    void SetListener(std::function<void(const LogEntry&)> listener) { listener_ = std::move(listener); }

private:
    bool enabled_ = true;
    bool echo_ = false;
    std::vector<LogEntry> entries_;
    std::function<void(const LogEntry&)> listener_;
};

}  // namespace engine
