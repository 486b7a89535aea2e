// What an adapter knows of the app's foreground state from its pause and focus notifications.
// App-open ads come back only once the app has been in the foreground for a moment, so that the
// return notification that follows the close of a full-screen ad never brings an app-open ad
// over it (the facade's app-open request waits 0.25 s of real time after the notification).
#pragma once

#include "engine/time/Time.h"

class AppForeground {
public:
    static constexpr double kSettleSeconds = 0.5;

    void OnPause(bool paused) {
        paused_ = paused;
        if (!paused) since_ = engine::Time::realtimeSinceStartup();
    }
    void OnFocus(bool focus) {
        focused_ = focus;
        if (focus) since_ = engine::Time::realtimeSinceStartup();
    }
    bool InForeground() const { return !paused_ && focused_; }
    bool Settled() const { return InForeground() && engine::Time::realtimeSinceStartup() - since_ >= kSettleSeconds; }

private:
    bool paused_ = false;
    bool focused_ = true;
    double since_ = -kSettleSeconds;
};
