/*
 * Loads the ad settings from JSON into per-run state and hands them out by reference. The first
 * Get or OverrideJsonLink of a run triggers LoadFrom, which builds a complete set of fields and
 * then swaps it in. The download link is settled last: an override beats the run's configured URL,
 * which beats the file.
 */
#include "ads/AddIds.h"

#include "ads/AdSettingsFile.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/sdk/AdNetworks.h"

#include <nlohmann/json.hpp>

engine::RunStatic<AddIds::State> AddIds::s_state;

namespace {
// An absent key yields the fallback, but a key present with another type, null included, throws
// and so makes LoadFrom reject the whole file.
std::string Text(const nlohmann::json& doc, const char* key, const std::string& fallback) {
    auto it = doc.find(key);
    if (it == doc.end()) return fallback;
    if (!it->is_string()) throw std::runtime_error(std::string(key) + ": expected a string");
    return it->get<std::string>();
}

int Whole(const nlohmann::json& doc, const char* key, int fallback) {
    auto it = doc.find(key);
    if (it == doc.end()) return fallback;
    // The type test must come first, since get would throw its own error on a string. A value such
    // as 3.0 is refused too, being stored as a float.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1'000'000)
        throw std::runtime_error(std::string(key) + ": expected a whole number from 0 to 1000000");
    return it->get<int>();
}

bool HasScheme(const std::string& link) {
    auto colon = link.find("://");
    return colon != std::string::npos && colon > 0;
}

// Settings of the build tooling only (config/build-settings.json at the repository root): the game
// never reads them, and says so when its own file carries one.
constexpr const char* kBuildOnly[] = {"AppName", "Version", "Bundle", "KeyPass", "KeyPath", "AppleAppID"};

std::filesystem::path ContentDir() {
    auto* rt = engine::Runtime::CurrentOrNull();
    return rt ? rt->Options().contentDir : std::filesystem::path("content");
}
}  // namespace

std::filesystem::path AddIds::SettingsFile() { return ContentDir() / "config" / "AddIds.json"; }

// Callers may change the returned fields in memory; a later LoadFrom replaces those changes.
AddIds::Fields& AddIds::Get() {
    auto& s = s_state.Get();
    if (!s.loaded) LoadFrom(SettingsFile());
    return s.fields;
}

void AddIds::LoadFrom(const std::filesystem::path& file) {
    auto& s = s_state.Get();
    // Set before reading, so a failed load is not retried on every Get.
    s.loaded = true;
    Fields f;
    try {
        const auto doc = ReadAdSettingsFile(file);
        if (!doc.is_object()) throw std::runtime_error("expected an object");
        f.AppLovinInterstitialId = Text(doc, "AppLovinInterstitialId", f.AppLovinInterstitialId);
        f.AppLovinRVId = Text(doc, "AppLovinRVId", f.AppLovinRVId);
        f.AppLovinBannerId = Text(doc, "AppLovinBannerId", f.AppLovinBannerId);
        f.AppLovinBanner2Id = Text(doc, "AppLovinBanner2Id", f.AppLovinBanner2Id);
        f.AppLovinNativeBannerId = Text(doc, "AppLovinNativeBannerId", f.AppLovinNativeBannerId);
        f.LevelPlayAppkey = Text(doc, "LevelPlayAppkey", f.LevelPlayAppkey);
        f.Package = Text(doc, "Package", f.Package);
        for (const char* key : kBuildOnly)
            if (doc.contains(key))
                engine::Debug::LogWarning("Ad settings " + file.string() + ": \"" + key + "\" is a build-only setting; the game does not read it");
        f.JsonLink = Text(doc, "JsonLink", f.JsonLink);
        f.AdsMissCount = Whole(doc, "AdsMissCount", f.AdsMissCount);
        if (!f.JsonLink.empty() && !HasScheme(f.JsonLink)) {
            // With content/config/AddIds.json, "../ads.json" becomes the absolute path of
            // content/ads.json.
            auto local = std::filesystem::absolute(file.parent_path() / f.JsonLink).lexically_normal();
            f.JsonLink = "file://" + local.string();
        }
    } catch (const std::exception& e) {
        // The messages name keys and files, never values, so no secret reaches the log.
        engine::Debug::LogError("Ad settings " + file.string() + ": " + e.what() + "; built-in defaults used");
        // One bad key also discards the values already read, so file values and defaults never
        // mix.
        f = Fields{};
    }
    // The run's settings file may point the game at another configuration ("ads"."configUrl").
    if (auto* rt = engine::Runtime::CurrentOrNull(); rt && !s.overridden)
        if (auto url = engine::sdk::ConfiguredConfigUrl()) f.JsonLink = *url;
    if (s.overridden) f.JsonLink = s.overrideLink;
    s.fields = std::move(f);
}

void AddIds::OverrideJsonLink(const std::string& url) {
    auto& s = s_state.Get();
    if (!s.loaded) LoadFrom(SettingsFile());
    s.overridden = true;
    // Kept apart from the fields because LoadFrom replaces them wholesale and then reapplies this
    // link.
    s.overrideLink = url;
    s.fields.JsonLink = url;
}
