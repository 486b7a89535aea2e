/*
 * Moves the app between foreground and background. The flag lets each change run once; leaving
 * notifies first and suspends last, while returning resumes first and notifies afterwards.
 */
#include "engine/services/AppState.h"

#include "engine/core/Runtime.h"

namespace engine {

AppState::AppState(Runtime& runtime) : runtime_(runtime) {}

AppState& AppState::Current() { return Runtime::Current().Get<AppState>(); }

void AppState::SendToBackground() {
    if (background_) return;
    // Set before the notifications, so a handler that calls SendToBackground again returns at
    // once.
    background_ = true;
    runtime_.GetTrace().Write("app", {{"state", "background"}});
    SendCovered(true);
    backgroundChanged.InvokeGuarded("app background notification", true);
    runtime_.SetSuspended(true);
}

void AppState::ReturnToForeground() {
    if (!background_) return;
    background_ = false;
    runtime_.SetSuspended(false);
    // Stored ahead of the notifications, so their handlers already read this return from
    // LastReturnTime.
    lastReturn_ = runtime_.GetClock().realtime;
    runtime_.GetTrace().Write("app", {{"state", "foreground"}});
    SendCovered(false);
    backgroundChanged.InvokeGuarded("app foreground notification", false);
}

void AppState::SendCovered(bool covered) {
    if (covered) {
        runtime_.SendApplicationFocus(false);
        runtime_.SendApplicationPause(true);
    } else {
        runtime_.SendApplicationPause(false);
        runtime_.SendApplicationFocus(true);
    }
}

}  // namespace engine
