// What must hold on every frame of a soak run, whatever the player does: never two full-screen ads
// on screen, the time scale back to 1 within 5 s once no ad, loading panel or pause holds it, no
// save or preference write that failed, no uncaught error, cash never negative, no object of an
// unloaded scene left.
// The first time each one breaks is kept with the run time.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

class SoakChecks {
public:
    // After each frame, `now` seconds into the run.
    void Check(engine::Runtime& rt, double now);

    const std::vector<std::string>& Problems() const { return problems_; }
    const std::set<std::string>& ScenesReached() const { return scenes_; }
    long Frames() const { return frames_; }
    // Log lines dropped before a check could look at them (more than the log holds in one frame).
    std::uint64_t LogLinesMissed() const { return logMissed_; }

private:
    void Report(const std::string& what, double now);

    std::vector<std::string> problems_;
    std::set<std::string> seen_;
    std::set<std::string> scenes_;
    std::uint64_t logSeen_ = 0;
    std::uint64_t logMissed_ = 0;
    double heldSince_ = -1;
    long frames_ = 0;
};
