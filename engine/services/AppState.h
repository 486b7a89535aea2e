// Whether the app is in the foreground, and the pause and focus notifications it gets when it
// leaves and comes back (the input script's {"app": "pause"} / {"app": "resume"}, the desktop
// window being minimised and restored).
#pragma once

#include <limits>

#include "engine/core/Service.h"
#include "engine/core/Signal.h"

namespace engine {

class Runtime;

class AppState : public Service {
public:
    explicit AppState(Runtime& runtime);
    static AppState& Current();

    // Focus lost, then paused: OnApplicationFocus(false) and OnApplicationPause(true) to every live
    // behaviour; then the frame loop stands still until the return (Runtime::SetSuspended).
    // Nothing when the app is in the background already.
    void SendToBackground();
    // Paused no more, then focused: OnApplicationPause(false) and OnApplicationFocus(true).
    void ReturnToForeground();
    bool InBackground() const { return background_; }
    // Real time of the last return to the foreground (-infinity before the first).
    double LastReturnTime() const { return lastReturn_; }

    // The same notifications without the app leaving the screen, as when a full-screen view of
    // another activity covers it for a while: paused (focus lost, paused) or not.
    void SendCovered(bool covered);

    // Raised after the notifications: true when the app went to the background, false when it came back.
    Signal<bool> backgroundChanged;

private:
    Runtime& runtime_;
    bool background_ = false;
    double lastReturn_ = -std::numeric_limits<double>::infinity();
};

}  // namespace engine
