#include "app/SoakChecks.h"

#include <cstdio>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Find.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/SandboxNetworks.h"
#include "engine/time/Time.h"
#include "persistence/DataManager.h"

namespace {

// Panels that stop game time while they are up, by the names the content gives them.
bool PanelHoldsTime() {
    bool held = false;
    engine::detail::ForEachLoadedObject([&](engine::GameObject& go) {
        if (!go.ActiveInHierarchy()) return true;
        const std::string& n = go.Name();
        held = n == "PausedPanel" || n == "AdLoadingPanel" || n == "LoadingPanel" || n.rfind("InHouse", 0) == 0 ||
               n.find("Skip") != std::string::npos || n.find("Cutscene") != std::string::npos;
        return !held;
    });
    return held;
}

}  // namespace

void SoakChecks::Report(const std::string& what, double now) {
    if (!seen_.insert(what).second) return;
    char at[32];
    std::snprintf(at, sizeof at, "%.3f s: ", now);
    problems_.push_back(at + what);
}

void SoakChecks::Check(engine::Runtime& rt, double now) {
    ++frames_;
    auto& scenes = rt.Scenes();
    for (int i = 0; i < scenes.SceneCount(); ++i) scenes_.insert(scenes.GetSceneAt(i).Name());

    int fullscreen = 0;
    for (const auto& v : engine::sdk::SandboxViews()) fullscreen += v.fullscreen;
    if (fullscreen > 1) Report("two full-screen ads on screen at once", now);

    if (engine::Time::timeScale() == 1.0f || fullscreen > 0 || PanelHoldsTime()) {
        heldSince_ = -1;
    } else if (heldSince_ < 0) {
        heldSince_ = now;
    } else if (now - heldSince_ > 5.0) {
        Report("the time scale stayed at " + std::to_string(engine::Time::timeScale()) +
                   " for 5 s with no ad, loading panel or pause holding it",
               now);
    }

    if (auto* dm = DataManager::Instance(); dm && dm->Data && dm->Data->Cash < 0) Report("cash is negative", now);

    // Lines are counted from the start of the run, so lines the log dropped for room never shift
    // which ones were looked at; lines dropped before a check saw them are counted as missed.
    const auto& log = rt.GetLog();
    const auto& entries = log.Entries();
    const std::uint64_t first = log.Written() - entries.size();
    if (logSeen_ < first) {
        logMissed_ += first - logSeen_;
        logSeen_ = first;
    }
    for (; logSeen_ < log.Written(); ++logSeen_) {
        const auto& e = entries[static_cast<std::size_t>(logSeen_ - first)];
        if (e.level != engine::LogLevel::Error) continue;
        if (e.message.rfind("Save failed", 0) == 0 || e.message.rfind("preferences:", 0) == 0)
            Report("a save or preference write failed: " + e.message.substr(0, 120), now);
        else if (e.message.find(" failed: ") != std::string::npos)
            // The engine's guard around every callback writes "<what> ... failed: <reason>" for an
            // exception nothing caught. Other error lines are failures the game absorbs by design
            // (a lookup service out of reach, an ad that did not load).
            Report("an uncaught error: " + e.message.substr(0, 160), now);
    }

    // Once a second: every live behaviour belongs to a loaded scene (or survives loads).
    if (frames_ % 60 == 0) {
        for (engine::Behaviour* b : rt.LiveBehaviours()) {
            engine::Scene* scene = b->GetGameObject().GetScene();
            if (scene && !scene->IsLoaded())
                Report("an object of the unloaded scene " + scene->Name() + " is still alive (" + b->GetGameObject().Name() + ")", now);
        }
    }
}
