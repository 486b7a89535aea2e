// Hand-over of a banner that one network cannot fill to the other. Each banner request tries each
// network once; when both have failed, the request is tried again through the facade after a
// back-off that doubles up to a ceiling and starts over once a banner loads. Every hand-over
// re-checks the facade's banner guards (no-ads, banner hidden by the player, no banner layout).
#pragma once

#include "engine/core/RunStatic.h"
#include "engine/sequence/Sequence.h"

namespace engine {
class Behaviour;
}

class BannerFailover {
public:
    enum Network { Max = 0, LevelPlay = 1 };

    static constexpr double kFirstBackOffSeconds = 30.0;
    static constexpr double kMaxBackOffSeconds = 240.0;

    // A banner request to `network` from the facade (or another caller that is not a hand-over):
    // a new round in which only `network` has been tried.
    static void BeginRequest(Network network);
    // `failed` could not fill the banner. Returns true when the other network is to be tried now
    // (it is then counted as tried). Otherwise, when both have been tried, a retry through the
    // facade is scheduled on `owner` after the back-off and the in-house banner stands in.
    static bool HandOver(Network failed, engine::Behaviour& owner);
    // A banner loaded: the back-off starts over.
    static void Loaded();
    // Hide buttons are laid over banners only once the banner tutorial is done ("BannerTutorial").
    static bool TutorialDone();
    // The facade's banner guards, and the fail-over switch.
    static bool GuardsHold();

    // For tests and the simulation report.
    static bool Tried(Network network);
    static double NextBackOff() { return s_state.Get().backOff; }
    static bool RetryPending() { return s_state.Get().retry.IsRunning(); }
    static int Retries() { return s_state.Get().retries; }
    static int HandOvers() { return s_state.Get().handOvers; }

private:
    struct State {
        bool tried[2] = {false, false};
        double backOff = kFirstBackOffSeconds;
        engine::SequenceHandle retry;
        int retries = 0;
        int handOvers = 0;
    };
    static engine::Sequence Retry(double seconds);
    static engine::RunStatic<State> s_state;
};
