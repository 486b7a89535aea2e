/*
 * Sends each message to the current runtime's log, or to standard error when there is no runtime,
 * so messages logged before it exists or after it has gone still appear.
 */
#include "engine/core/Debug.h"

#include <cstdio>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
void Write(LogLevel level, const std::string& message) {
    auto* rt = Runtime::CurrentOrNull();
    if (!rt) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return;
    }
    rt->GetLog().Write(level, message);
}
}  // namespace

void Debug::Log(const std::string& message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(const std::string& message) { Write(LogLevel::Warning, message); }
void Debug::LogError(const std::string& message) { Write(LogLevel::Error, message); }
// Without a runtime there is no switch to set, and IsLogEnabled then answers true.
void Debug::SetLogEnabled(bool enabled) {
    if (auto* rt = Runtime::CurrentOrNull()) rt->GetLog().SetEnabled(enabled);
}
bool Debug::IsLogEnabled() {
    auto* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetLog().Enabled() : true;
}

}  // namespace engine
