// One state for the whole ad layer: "a full-screen ad is on screen or about to show". Every
// full-screen path (network interstitials, rewarded videos, app-open ads, the in-house full-screen
// slots, the loading panel in front of a deferred interstitial) begins it before it shows and ends
// it from that ad's own close or display failure; a request made while it holds is dropped. A
// holder that never ends it (a close that never comes) loses it after kCapSeconds of real time.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/RunStatic.h"

namespace VexAds {

class FullScreenAds {
public:
    // 0 is no token.
    using Token = std::uint64_t;
    static constexpr double kCapSeconds = 120.0;

    // Begins the state for one ad and answers its token; answers 0 and begins nothing while the
    // state already holds. `reason` names what holds it ("interstitial", "rewarded", "app_open",
    // "in_house", "in_house_app_open", "loading_panel"); `owner` is whoever will report the close (a
    // network adapter, an in-house slot), or null.
    static Token Begin(const std::string& reason, const void* owner = nullptr);
    // Ends the state when `token` holds it; a stale token (ended, capped, another ad's) does nothing.
    static void End(Token token);
    // Ends the state when `owner` holds it: a network's close or display-failure callback, which
    // must never end another network's ad.
    static void EndOwnedBy(const void* owner);

    // True while a full-screen ad is on screen or about to show (a hold past the cap is let go
    // here, with a log line).
    static bool OnScreen();
    // What holds the state now ("" when nothing does).
    static std::string Reason();
    static bool HeldBy(const void* owner);
    static bool Holds(Token token);

    // A full-screen request (`format`: "interstitial", "rewarded", "app_open", "in_house") made
    // while the state holds: true when it must be dropped, after writing the log line and the
    // trace record {"kind": "ad", "format", "event": "dropped", "reason": "on_screen"}.
    static bool DropIfOnScreen(const char* format);
    // Requests dropped that way in this run.
    static int DroppedCount();

private:
    struct State {
        Token token = 0;
        Token next = 1;
        std::string reason;
        const void* owner = nullptr;
        double since = 0;
        int dropped = 0;
    };
    static engine::RunStatic<State> s_state;
};

}  // namespace VexAds
