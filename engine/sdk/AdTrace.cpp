/*
 * Builds the JSON records of the ad layer and hands them to the current runtime's trace. Fixed
 * fields are set first, then the caller's extras are merged in; with no runtime or an inactive
 * trace, nothing is built or written.
 */
#include "engine/sdk/AdTrace.h"

#include "engine/core/Runtime.h"

namespace engine::sdk {

namespace {
Trace* CurrentTrace() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt && rt->GetTrace().Active() ? &rt->GetTrace() : nullptr;
}

// Fields already in the record win: an extra "event" cannot replace the one TraceAd set, while a
// new key such as "unit" is added.
void Merge(nlohmann::json& record, const nlohmann::json& extra) {
    if (!extra.is_object()) return;
    for (auto& [k, v] : extra.items())
        if (!record.contains(k)) record[k] = v;
}
}  // namespace

void TraceAd(Network network, AdFormat format, AdEvent event, const nlohmann::json& extra) {
    Trace* trace = CurrentTrace();
    if (!trace) return;
    nlohmann::json record = {{"format", FormatName(format)}, {"network", NetworkName(network)}, {"event", EventName(event)}};
    Merge(record, extra);
    trace->Write("ad", std::move(record));
}

void TraceSdk(Network network, const std::string& call, const nlohmann::json& extra) {
    Trace* trace = CurrentTrace();
    if (!trace) return;
    nlohmann::json record = {{"network", NetworkName(network)}, {"call", call}};
    Merge(record, extra);
    trace->Write("sdk", std::move(record));
}

void TraceAnalytics(const std::string& event) {
    if (Trace* trace = CurrentTrace()) trace->Write("analytics", {{"event", event}});
}

}  // namespace engine::sdk
