// Settings of the in-house ads and the region lookup for one run, from the "inHouse" block of the
// run's settings file:
//   {"autoOpenStore": false, "storeUrl": "https://play.google.com", "catalogueBaseUrl": "",
//    "ipLookupUrl": "...", "geoIpUrl": "...", "installedApps": ["com.example.game"],
//    "diagnostics": false}
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/RunStatic.h"

class InHouseSettings {
public:
    struct Fields {
        // The close countdown of the full-screen ad opens the store page by itself at its end.
        // Store policies forbid opening a store page without a tap, hence off unless asked for.
        bool autoOpenStore = false;
        // Scheme and host of the store's app-details pages.
        std::string storeUrl = "https://play.google.com";
        // Where catalogue addresses without a scheme are looked up; empty: the game's
        // content/config folder, read through file URLs.
        std::string catalogueBaseUrl;
        // The public-IP service (its whole answer is the address) and the geo-IP service (base
        // address + IP + "/json/"). None by default: the publisher's settings name the services,
        // so no run (a test, a soak, a headless check) reaches out to a host nobody chose, and
        // without them the lookup ends as it does with no network.
        std::string ipLookupUrl;
        std::string geoIpUrl;
        // Apps the device reports as installed (package ids); this machine has no app store.
        std::vector<std::string> installedApps;
        // Opens the ads diagnostics panel at start.
        bool diagnostics = false;
    };

    static Fields& Get() { return s_fields.Get(); }
    static void Set(Fields fields) { s_fields = std::move(fields); }
    // Throws std::runtime_error naming `path` + the key for an unknown key or a wrong type.
    static Fields FromJson(const nlohmann::json& block, const std::string& path);

private:
    static inline engine::RunStatic<Fields> s_fields;
};
