/*
 * Reads the AppLovin accounts from the ad settings file once per run and finds single accounts by
 * label or key. GetSDKProperty goes through Sdk_Keys, so the first call to either triggers the
 * read; GetSdkObject loads the separate key resource.
 */
#include "ads/SdkKeyManager.h"

#include "ads/AdSettingsFile.h"
#include "ads/AddIds.h"
#include "engine/core/Debug.h"
#include "engine/core/RunStatic.h"

#include <nlohmann/json.hpp>
#include "engine/scene/Resources.h"

namespace {
struct Accounts {
    bool loaded = false;
    std::vector<ApplovinSDKProperties> list;
};
engine::RunStatic<Accounts> s_accounts;
}  // namespace

const std::vector<ApplovinSDKProperties>& SdkKeyManager::Sdk_Keys() {
    auto& a = s_accounts.Get();
    if (a.loaded) return a.list;
    // Set before reading, so a failed read is not retried and its error is logged once.
    a.loaded = true;
    const auto file = AddIds::SettingsFile();
    try {
        const auto doc = ReadAdSettingsFile(file);
        auto keys = doc.is_object() ? doc.find("SdkKeys") : doc.end();
        // A missing SdkKeys entry or a root that is not an object means no accounts, without an
        // error.
        if (keys == doc.end()) return a.list;
        if (!keys->is_array()) throw std::runtime_error("SdkKeys: expected an array");
        for (const auto& k : *keys) {
            // A missing field becomes a JSON null here and fails the string test just as a wrongly
            // typed one does.
            if (!k.is_object() || !k.value("AccountName", nlohmann::json()).is_string() || !k.value("sdkKey", nlohmann::json()).is_string())
                throw std::runtime_error("SdkKeys: expected {\"AccountName\": \"...\", \"sdkKey\": \"...\"} entries");
            a.list.push_back({k["AccountName"].get<std::string>(), k["sdkKey"].get<std::string>()});
        }
    } catch (const std::exception& e) {
        // Drops entries read before the bad one, so a faulty file yields an empty list, not a
        // partial one.
        a.list.clear();
        engine::Debug::LogError(std::string("Ad settings: ") + e.what());
    }
    return a.list;
}

std::shared_ptr<SdkKeyScriptable> SdkKeyManager::GetSdkObject() {
    SdkKeyScriptable::RegisterLoader();
    return engine::Resources::Load<SdkKeyScriptable>("ApplovinSdkKey");
}

std::optional<ApplovinSDKProperties> SdkKeyManager::GetSDKProperty(const std::string& StringToMatch) {
    for (const auto& p : Sdk_Keys())
        if (p.AccountName == StringToMatch || p.sdkKey == StringToMatch) return p;
    return std::nullopt;
}
