// What the ad-network tests share: settings from a JSON snippet, a recorder of every callback of
// both networks with the frame it arrived in, and a network brought to a ready ad.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/sdk/LevelPlayAds.h"
#include "engine/sdk/MaxAds.h"
#include "tests/common/World.h"

namespace engine::testing {

// The block is parsed before Configure is entered, so a refused setting throws std::runtime_error
// and leaves the current networks' settings as they were.
inline void ConfigureAds(const nlohmann::json& adsBlock) { sdk::AdNetworks::Current().Configure(sdk::AdSettings::FromJson(adsBlock)); }

// Subscribes to both networks on construction and turns each callback into a named entry, in order
// of arrival. The handlers hold this, so a log must not be copied or moved to take over recording,
// and it has to live as long as events can reach it.
struct CallbackLog {
    struct Entry {
        std::string name;
        // Lets a test tell callbacks that came in the same frame from those spread over several.
        int frame;
        double realtime;
    };
    std::vector<Entry> entries;

    // Callbacks raised before this point are not recorded, so create the log before the
    // initialisation or load whose events matter.
    CallbackLog() {
        using sdk::AdInfo;
        using sdk::ErrorInfo;
        auto& m = sdk::MaxAds::Events();
        m.initialised.Add([this] { Note("max.initialised"); });
        WireFullscreen(m.interstitial, "max.interstitial");
        WireFullscreen(m.rewarded, "max.rewarded");
        // Wired on its own because WireFullscreen adds just the handlers that interstitial and
        // rewarded have in common.
        m.rewarded.rewardReceived.Add([this](const std::string& u, const sdk::Reward&, const AdInfo&) { Note("max.rewarded.reward " + u); });
        WireView(m.banner, "max.banner");
        WireView(m.mediumRect, "max.mrec");
        auto& l = sdk::LevelPlayAds::Events();
        // LevelPlay names carry no ad unit, unlike the MAX ones; an error code or a placement name
        // is appended where a test may need it.
        l.initialised.Add([this] { Note("lp.initialised"); });
        l.rewarded.opened.Add([this](const AdInfo&) { Note("lp.rewarded.opened"); });
        l.rewarded.closed.Add([this](const AdInfo&) { Note("lp.rewarded.closed"); });
        l.rewarded.available.Add([this](const AdInfo&) { Note("lp.rewarded.available"); });
        l.rewarded.unavailable.Add([this] { Note("lp.rewarded.unavailable"); });
        l.rewarded.showFailed.Add([this](const ErrorInfo& e, const AdInfo&) { Note("lp.rewarded.showFailed " + std::to_string(e.code)); });
        l.rewarded.rewarded.Add([this](const sdk::Placement& p, const AdInfo&) { Note("lp.rewarded.rewarded " + p.name); });
        // The placement is ignored here, while the rewarded entry above includes its name.
        l.rewarded.clicked.Add([this](const sdk::Placement&, const AdInfo&) { Note("lp.rewarded.clicked"); });
        l.interstitial.ready.Add([this](const AdInfo&) { Note("lp.interstitial.ready"); });
        l.interstitial.loadFailed.Add([this](const ErrorInfo& e) { Note("lp.interstitial.loadFailed " + std::to_string(e.code)); });
        l.interstitial.opened.Add([this](const AdInfo&) { Note("lp.interstitial.opened"); });
        l.interstitial.showSucceeded.Add([this](const AdInfo&) { Note("lp.interstitial.showSucceeded"); });
        l.interstitial.showFailed.Add([this](const ErrorInfo& e, const AdInfo&) { Note("lp.interstitial.showFailed " + std::to_string(e.code)); });
        l.interstitial.clicked.Add([this](const AdInfo&) { Note("lp.interstitial.clicked"); });
        l.interstitial.closed.Add([this](const AdInfo&) { Note("lp.interstitial.closed"); });
        l.banner.loaded.Add([this](const AdInfo&) { Note("lp.banner.loaded"); });
        l.banner.loadFailed.Add([this](const ErrorInfo& e) { Note("lp.banner.loadFailed " + std::to_string(e.code)); });
        l.banner.clicked.Add([this](const AdInfo&) { Note("lp.banner.clicked"); });
        l.banner.screenPresented.Add([this](const AdInfo&) { Note("lp.banner.screenPresented"); });
        l.banner.screenDismissed.Add([this](const AdInfo&) { Note("lp.banner.screenDismissed"); });
    }

    // Copies the names in arrival order, so comparing the result with a full list also proves that
    // nothing else was called.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : entries) out.push_back(e.name);
        return out;
    }
    // Matches the whole name, unit included, as in "max.banner.clicked top", and returns the first
    // such entry or nullptr. The pointer goes stale once another callback is recorded or Clear()
    // runs, since both change the vector.
    const Entry* Find(const std::string& name) const {
        for (auto& e : entries)
            if (e.name == name) return &e;
        return nullptr;
    }
    // Drops the entries but keeps the subscriptions, so recording goes on.
    void Clear() { entries.clear(); }

private:
    // The clock is looked up when the callback arrives, not when the log is built, so a runtime
    // must be current at that moment.
    void Note(const std::string& name) {
        auto& c = Runtime::Current().GetClock();
        entries.push_back({name, c.frameCount, c.realtime});
    }
    // The lambdas capture p by value: the caller's string is a temporary that is gone before the
    // first event fires. A load failure of unit rv with code 7 under "max.rewarded" reads
    // "max.rewarded.loadFailed rv 7".
    template <class E>
    void WireFullscreen(E& e, const std::string& p) {
        e.loaded.Add([this, p](const std::string& u, const sdk::AdInfo&) { Note(p + ".loaded " + u); });
        e.loadFailed.Add([this, p](const std::string& u, const sdk::ErrorInfo& er) { Note(p + ".loadFailed " + u + " " + std::to_string(er.code)); });
        e.displayed.Add([this, p](const std::string& u, const sdk::AdInfo&) { Note(p + ".displayed " + u); });
        e.displayFailed.Add([this, p](const std::string& u, const sdk::ErrorInfo& er, const sdk::AdInfo&) {
            Note(p + ".displayFailed " + u + " " + std::to_string(er.code));
        });
        e.clicked.Add([this, p](const std::string& u, const sdk::AdInfo&) { Note(p + ".clicked " + u); });
        e.hidden.Add([this, p](const std::string& u, const sdk::AdInfo&) { Note(p + ".hidden " + u); });
    }
    // The counterpart for ads that stay in the layout: expanded and collapsed take the place of
    // displayed and hidden.
    template <class E>
    void WireView(E& e, const std::string& p) {
        e.loaded.Add([this, p](const std::string& u, const sdk::AdInfo&) { Note(p + ".loaded " + u); });
        e.loadFailed.Add([this, p](const std::string& u, const sdk::ErrorInfo& er) { Note(p + ".loadFailed " + u + " " + std::to_string(er.code)); });
        e.clicked.Add([this, p](const std::string& u, const sdk::AdInfo&) { Note(p + ".clicked " + u); });
        e.expanded.Add([this, p](const std::string& u, const sdk::AdInfo&) { Note(p + ".expanded " + u); });
        e.collapsed.Add([this, p](const std::string& u, const sdk::AdInfo&) { Note(p + ".collapsed " + u); });
    }
};

// Initialises the first network (default settings: 0.5 s) and loads the units given.
inline void InitMax(World& world) {
    // The key is set before initialising. Advancing 0.6 s gets past the default 0.5 s; a test that
    // configures a longer initSeconds has to advance further itself.
    sdk::MaxAds::SetSdkKey("test-key");
    sdk::MaxAds::InitialiseSdk();
    world.Advance(0.6);
}

// Same timing as InitMax: on return the default initialisation delay has passed, and no ad has
// been requested here.
inline void InitLevelPlay(World& world) {
    sdk::LevelPlayAds::Init("1a2b3c4d5");
    world.Advance(0.6);
}

}  // namespace engine::testing
