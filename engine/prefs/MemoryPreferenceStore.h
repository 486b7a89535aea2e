// A preference store that lives only as long as the process: for tests, headless runs without a
// data folder, and the fallback of a store whose file broke.
#pragma once

#include "engine/prefs/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore : public PreferenceStore {
public:
    MemoryPreferenceStore() = default;
    explicit MemoryPreferenceStore(std::map<std::string, int> values) : values_(std::move(values)) {}

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::map<std::string, int> All() const override;

private:
    std::map<std::string, int> values_;
};

} // namespace engine
