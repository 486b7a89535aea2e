/*
 * Every call works on one ordered map held in the object, so nothing outlives it. Reads never
 * insert: an absent key yields the caller's default, and deleting one does nothing.
 */
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) { values_[key] = value; }

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void MemoryPreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }

void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

std::map<std::string, int> MemoryPreferenceStore::All() const { return values_; }

} // namespace engine
