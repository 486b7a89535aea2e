/*
 * Builds a Fields value from the settings block, key by key, on top of the struct's defaults, so
 * an absent key keeps its default. The first unknown key or unsuitable value throws, so the caller
 * gets a complete result or none. Addresses pass through one shared check and two of them then
 * have their ending normalised.
 */
#include "promo/InHouseSettings.h"

#include <stdexcept>

#include "engine/platform/UrlOpener.h"

namespace {
// Path "inHouse" and key "storeUrl" give a message starting "inHouse.storeUrl: ".
[[noreturn]] void Fail(const std::string& path, const std::string& key, const std::string& what) {
    throw std::runtime_error(path + "." + key + ": " + what);
}

std::string WebAddress(const nlohmann::json& v, const std::string& path, const std::string& key, bool allowFile) {
    if (!v.is_string()) Fail(path, key, "expected a string");
    auto s = v.get<std::string>();
    // An empty address is accepted here as "not set"; storeUrl is the one key whose caller then
    // refuses it.
    if (s.empty()) return s;
    const bool file = allowFile && s.rfind("file://", 0) == 0;
    if (!file && !engine::UrlOpener::IsOpenable(s)) Fail(path, key, "expected an http or https address");
    return s;
}
}  // namespace

InHouseSettings::Fields InHouseSettings::FromJson(const nlohmann::json& block, const std::string& path) {
    if (!block.is_object()) throw std::runtime_error(path + ": expected an object");
    Fields f;
    for (auto& [key, v] : block.items()) {
        if (key == "autoOpenStore" || key == "diagnostics") {
            // Checked before the shared assignment below, where the conditional yields a reference
            // to whichever field the key names.
            if (!v.is_boolean()) Fail(path, key, "expected true or false");
            (key == "autoOpenStore" ? f.autoOpenStore : f.diagnostics) = v.get<bool>();
        } else if (key == "storeUrl") {
            f.storeUrl = WebAddress(v, path, key, false);
            if (f.storeUrl.empty()) Fail(path, key, "expected an http or https address");
            while (!f.storeUrl.empty() && f.storeUrl.back() == '/') f.storeUrl.pop_back();
        } else if (key == "catalogueBaseUrl") {
            f.catalogueBaseUrl = WebAddress(v, path, key, true);
            if (!f.catalogueBaseUrl.empty() && f.catalogueBaseUrl.back() != '/') f.catalogueBaseUrl += '/';
        } else if (key == "ipLookupUrl") {
            f.ipLookupUrl = WebAddress(v, path, key, false);
        } else if (key == "geoIpUrl") {
            f.geoIpUrl = WebAddress(v, path, key, false);
        } else if (key == "installedApps") {
            if (!v.is_array()) Fail(path, key, "expected a list of package ids");
            // Order and duplicates are kept as listed.
            for (auto& id : v) {
                if (!id.is_string()) Fail(path, key, "expected a list of package ids");
                f.installedApps.push_back(id.get<std::string>());
            }
        } else {
            Fail(path, key, "unknown setting");
        }
    }
    return f;
}
