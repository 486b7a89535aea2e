// `tallowby ads simulate`: plays minutes of a scripted player (levels completed and failed, pauses,
// rewarded requests, app switches) against the sandbox ad networks and reports what the ad layer
// did: requests, impressions and fall-backs per format and network, interstitials dropped by the
// grace count, pacing and the timed interstitial's cooldown, rewards granted and lost, formats left
// stuck and the timed interstitial's firings, fill rates and load requests per hour, back-off
// retries, requests dropped because a full-screen ad was on screen, and overlaps (two full-screen
// ads on screen at once: must be 0). The same seed gives the same report. `--plot FILE.svg` also
// draws the run's timeline (AdsTimelinePlot).
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"

class AdsSimulate {
public:
    struct Options {
        double minutes = 10;
        std::string configUrl;               // empty: the game's own configuration link
        std::filesystem::path networksFile;  // empty: the sandbox defaults
        std::uint64_t seed = 1;
        std::filesystem::path contentDir;
        std::filesystem::path plotFile;      // empty: no picture
        double step = 1.0 / 60.0;           // seconds of one simulated frame
    };

    static int Run(const CommandLine& cl, std::ostream& out, std::ostream& err);
    // The report. Throws std::runtime_error when the networks file is unusable.
    static nlohmann::ordered_json Simulate(const Options& options);
    // The sandbox settings of a networks file: {"AppLovin": NET, "LevelPlay": NET}, or an "ads"
    // block with "sandbox", or a whole settings file with "ads".
    static nlohmann::json SandboxBlock(const nlohmann::json& file);
};
