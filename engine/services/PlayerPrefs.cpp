/*
 * Forwards integer preferences to the store owned by the current runtime's PrefsService and traces
 * changes, but not reads.
 */
#include "engine/services/PlayerPrefs.h"

#include "engine/core/Runtime.h"
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

// Without a given store, values are kept in memory and go when the service does.
PrefsService::PrefsService() : store_(std::make_unique<MemoryPreferenceStore>()) {}

namespace {
PreferenceStore& S() { return Runtime::Current().Get<PrefsService>().Store(); }
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return S().GetInt(key, defaultValue); }

void PlayerPrefs::SetInt(const std::string& key, int value) {
    // Stored first and traced second, so a store call that throws leaves no trace entry.
    S().SetInt(key, value);
    Runtime::Current().GetTrace().Write("pref", {{"key", key}, {"value", value}});
}

bool PlayerPrefs::HasKey(const std::string& key) { return S().HasKey(key); }

void PlayerPrefs::DeleteKey(const std::string& key) {
    S().DeleteKey(key);
    Runtime::Current().GetTrace().Write("pref_delete", {{"key", key}});
}

void PlayerPrefs::DeleteAll() {
    S().DeleteAll();
    Runtime::Current().GetTrace().Write("pref_delete_all");
}

std::map<std::string, int> PlayerPrefs::All() { return S().All(); }

}  // namespace engine
