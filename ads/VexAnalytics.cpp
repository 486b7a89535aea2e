/*
 * Reduces event names to a restricted character set and writes them to the log and the trace.
 * LogScreen passes its text through Filter first, so both outputs get the same name.
 */
#include "ads/VexAnalytics.h"

#include "engine/core/Debug.h"
#include "engine/sdk/AdTrace.h"

namespace VexAds {

engine::RunStatic<engine::Ref<VexAnalytics>> VexAnalytics::s_instance;

void VexAnalytics::Awake() {
    if (!s_instance.Get()) s_instance = engine::Ref<VexAnalytics>(this);
}

void VexAnalytics::Start() { StartSequence(WaitOneFrame().Named("VexAnalytics.Start")); }

engine::Sequence VexAnalytics::WaitOneFrame() { co_await engine::NextFrame(); }

void VexAnalytics::LogScreen(const std::string& str) {
    const std::string event = Filter(str);
    engine::Debug::Log(event);
    engine::sdk::TraceAnalytics(event);
}

// Skips the unwanted prefix, then copies the rest one character at a time: "1. Level 5!?" becomes
// "Level_5_".
std::string VexAnalytics::Filter(const std::string& str) {
    std::size_t start = 0;
    while (start < str.size() && (str[start] == '.' || str[start] == ' ' || (str[start] >= '0' && str[start] <= '9'))) ++start;
    std::string out;
    out.reserve(str.size() - start);
    bool inRun = false;
    for (std::size_t i = start; i < str.size(); ++i) {
        // Spaces become underscores before the test and so count as word characters: two spaces
        // give two underscores, while "!!" gives one.
        const char c = str[i] == ' ' ? '_' : str[i];
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (word) {
            out.push_back(c);
            inRun = false;
        } else if (!inRun) {
            out.push_back('_');
            inRun = true;
        }
    }
    return out;
}

}  // namespace VexAds
