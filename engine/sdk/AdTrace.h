// Trace records of the ad layer: {"kind": "ad", "format", "network", "event"} for every SDK call
// and callback, {"kind": "sdk", "network", "call"} for SDK calls outside that vocabulary
// (initialisation, banner sizes, meta-data, ...), and {"kind": "analytics", "event"} for every
// analytics event as logged. Each record also carries "frame" and "time".
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/sdk/AdTypes.h"

namespace engine::sdk {

// `extra` members (e.g. "unit", "call") are added to the record.
void TraceAd(Network network, AdFormat format, AdEvent event, const nlohmann::json& extra = nlohmann::json::object());
void TraceSdk(Network network, const std::string& call, const nlohmann::json& extra = nlohmann::json::object());
void TraceAnalytics(const std::string& event);

}  // namespace engine::sdk
