// Static logging facade over the current runtime's log; honours the app-wide log switch.
#pragma once

#include <string>

namespace engine {

class Debug {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    // The app-wide switch: off mutes every later line (they still reach the trace, marked muted).
    static void SetLogEnabled(bool enabled);
    static bool IsLogEnabled();
};

}  // namespace engine
