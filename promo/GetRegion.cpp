/*
 * Finds the device's public address through one service, asks a second one for its country and
 * stores the result as a preference. Start launches SetCountry, which runs these steps one after
 * the other because the second request is built from the first answer. Each failure ends the
 * sequence before the write at its end, so a failed run leaves the stored value as it was.
 */
#include "promo/GetRegion.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/services/Web.h"
#include "promo/InHouseSettings.h"

namespace {
// The result is a view into the caller's buffer and lives no longer than that. The casts are
// needed because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
}  // namespace

// The parser itself does not throw here; the one error raised for bad text is the runtime_error
// below, which SetCountry catches. A country_name that is missing or no string leaves the field
// empty.
GetRegion::IpApiData GetRegion::IpApiData::CreateFromJSON(const std::string& jsonString) {
    auto doc = nlohmann::json::parse(jsonString, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("the answer is no JSON object");
    IpApiData data;
    if (auto it = doc.find("country_name"); it != doc.end() && it->is_string()) data.country_name = it->get<std::string>();
    return data;
}

bool GetRegion::IsIpLiteral(std::string_view text) {
    if (text.empty() || text.size() > 45) return false;
    bool v4 = true, v6 = true;
    int dots = 0, colons = 0;
    for (char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool hex = digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (c == '.') ++dots;
        if (c == ':') ++colons;
        if (!(digit || c == '.')) v4 = false;
        if (!(hex || c == ':')) v6 = false;
    }
    return (v4 && dots == 3) || (v6 && colons >= 2);
}

void GetRegion::Start() { StartSequence(SetCountry().Named("GetRegion.SetCountry")); }

engine::Sequence GetRegion::SetCountry() {
    // A copy held by the sequence, so both addresses stay the same across the waits below.
    const auto settings = InHouseSettings::Get();
    // Without both services' addresses there is nothing to ask: the lookup is off for this run,
    // which is no failure (a release's settings name both).
    if (settings.ipLookupUrl.empty() || settings.geoIpUrl.empty()) {
        engine::Debug::Log("Region lookup off: no lookup service address is set");
        co_return;
    }
    co_await engine::WaitRealtime(2);
    auto ipRequest = engine::Web::Get(settings.ipLookupUrl);
    co_await engine::Await(ipRequest);
    // Trimmed because a trailing line break would fail IsIpLiteral, and copied so that the address
    // no longer depends on the request's buffer.
    const std::string ip(Trim(ipRequest->text()));
    if (ipRequest->result() != engine::WebResult::Success || !IsIpLiteral(ip)) {
        engine::Debug::LogError("Failed to get IP address");
        co_return;
    }
    std::string base = settings.geoIpUrl;
    // Reading the last character needs a non-empty string, which the check at the top of the
    // sequence ensures.
    if (base.back() != '/') base += '/';
    auto geoRequest = engine::Web::Get(base + ip + "/json/");
    co_await engine::Await(geoRequest);
    if (geoRequest->result() != engine::WebResult::Success) {
        engine::Debug::LogError("Failed to get country data");
        co_return;
    }
    IpApiData data;
    try {
        data = IpApiData::CreateFromJSON(std::string(geoRequest->text()));
    } catch (const std::exception&) {
        engine::Debug::LogError("Failed to get country data");
        co_return;
    }
    // An answer that names no country (an error object, rate limiting) says nothing about the
    // region: the earlier value stays.
    if (data.country_name.empty()) {
        engine::Debug::LogError("Failed to get country data");
        co_return;
    }
    engine::PlayerPrefs::SetInt("IsRussia", data.country_name == "Russia" ? 1 : 0);
}
