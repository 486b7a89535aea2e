// The game's small persistent settings: integer values under string keys, read often, written
// now and then. The runtime's PlayerPrefs facade forwards to one of these.
#pragma once

#include <map>
#include <string>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore();

    // defaultValue when the key has never been set (or was deleted).
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual std::map<std::string, int> All() const = 0;

protected:
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = default;
    PreferenceStore& operator=(const PreferenceStore&) = default;
};

} // namespace engine
