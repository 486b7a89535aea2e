// Static facade over the current runtime's preference store: integer values under string keys,
// 0 when absent. Every write reaches the trace.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Service.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

class PrefsService : public Service {
public:
    PrefsService();
    explicit PrefsService(std::unique_ptr<PreferenceStore> store) : store_(std::move(store)) {}
    PreferenceStore& Store() { return *store_; }

private:
    std::unique_ptr<PreferenceStore> store_;
};

class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static std::map<std::string, int> All();
};

}  // namespace engine
