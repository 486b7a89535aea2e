// A behaviour that records the callbacks it receives, for lifecycle-order tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine::testing {

// Entries have the form "object.Callback", for example "child.Start", so one journal can show the
// order across several objects.
class Probe : public Behaviour {
public:
    // The static inside the function gives all files that include this header one shared list. It
    // lives as long as the process, so tests clear it themselves.
    static std::vector<std::string>& Journal() {
        static std::vector<std::string> j;
        return j;
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        // Counted in every update but journalled only on request, so per-frame entries do not hide
        // the last lifecycle callback.
        ++updates;
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool) override { Note("OnApplicationPause"); }
    void OnApplicationFocus(bool) override { Note("OnApplicationFocus"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }
    void Ping() { Note("Ping"); }
    void Note(const std::string& what) { Journal().push_back(Name() + "." + what); }
    int updates = 0;
    bool logUpdates = false;
};

// Inline, so that several test files can include the header without clashing definitions.
inline void RegisterProbe() { ComponentRegistry::Global().Register<Probe>("Probe").Operation("Ping", &Probe::Ping); }

}  // namespace engine::testing
