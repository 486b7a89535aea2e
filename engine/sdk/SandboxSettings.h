// Settings of the ad layer read from the "ads" block of the settings file: the remote
// configuration's address and the two sandbox networks (docs/cli.md lists every key and default).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::sdk {

// What the simulated viewer does with a full-screen ad (for banners: "click" taps them).
enum class Viewer { Watch, Close, Click };
const char* ViewerName(Viewer viewer);

// Misbehaviours of real networks, each a share (0 to 1) of impressions.
struct FailureShares {
    double rewardMissing = 0;         // a rewarded ad watched to the end sends no reward
    double rewardAfterClose = 0;      // the reward arrives after the close callback
    double rewardOnInstantClose = 0;  // the viewer closes at once and a reward arrives anyway
    double closeOnBackground = 0;     // the app going to the background closes the ad, no reward
    double stallAfterHidden = 0;      // after a show that closely follows a return from the background, the next load never answers
    double resumeAfterClose = 0;      // the app gets pause/focus notifications around the ad (paused while shown, resumed after close)
};

struct SandboxFormat {
    double fill = 1.0;            // share of loads that fill
    double loadSeconds = 0.5;     // real time from the load call to its answer
    double displayFailure = 0.0;  // share of shows that fail to display
    Viewer viewer = Viewer::Watch;
    double watchSeconds = 5;      // length of a full-screen ad (the rewarded countdown)
    double closeSeconds = 1;      // "close": the viewer closes after this long
    double clickSeconds = 1;      // "click": the viewer taps the ad after this long on screen
    FailureShares failures;
};

struct SandboxNetwork {
    double initSeconds = 0.5;
    std::uint64_t seed = 1;
    // A show this soon (real seconds) after the app came back from the background counts as
    // "just after being hidden" for stallAfterHidden.
    double hiddenWindowSeconds = 1.0;
    SandboxFormat interstitial;
    SandboxFormat rewarded;
    SandboxFormat banner;
    SandboxFormat mrec;
    // The native banner is shown as a medium rectangle: when given, these settings replace
    // "mrec" for it.
    std::optional<SandboxFormat> native;
    // An interstitial shown as an app-open ad (see AppOpenShow): when given, these settings
    // replace "interstitial" for its showing (its loads are interstitial loads).
    std::optional<SandboxFormat> appOpen;
    // The settings the medium rectangle and app-open impressions follow.
    const SandboxFormat& MediumRect() const { return native ? *native : mrec; }
    const SandboxFormat& AppOpen() const { return appOpen ? *appOpen : interstitial; }
};

struct SandboxSettings {
    SandboxNetwork appLovin;
    SandboxNetwork levelPlay;
};

struct AdSettings {
    // Replaces the configuration link built into the game when given.
    std::optional<std::string> configUrl;
    SandboxSettings sandbox;

    // Reads the "ads" block. Every key is optional; an unknown key or a bad value throws
    // std::runtime_error naming the key as a path ("ads.sandbox.AppLovin.rewarded.fill: ...").
    static AdSettings FromJson(const nlohmann::json& block, const std::string& path = "ads");
};

}  // namespace engine::sdk
