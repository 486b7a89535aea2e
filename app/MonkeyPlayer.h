// Random but legal input for soak runs: sticks, looks, presses, taps on the visible buttons, app
// switches, answers to ads and dialogs, drawn from a seed. Every action it takes is written down as
// an input-script event at the time it took it, so a run that found a fault replays headless with
// --script, frame for frame.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScriptPlayer.h"

class MonkeyPlayer {
public:
    explicit MonkeyPlayer(std::uint64_t seed);

    // Takes what is due at `now` (seconds since the run began); call before each frame.
    void Apply(double now);
    // What it did, as an input script ({"seed": S, "events": [...]}).
    nlohmann::json Recorded() const;

private:
    void Act(double now);
    void Start(nlohmann::json event, double now);

    struct Live {
        double start;
        ScriptPlayer player;
    };
    std::uint64_t seed_;
    std::mt19937_64 rng_;
    double next_ = 1.0;
    double resumeAt_ = -1;
    std::vector<Live> live_;
    nlohmann::json events_ = nlohmann::json::array();
};
