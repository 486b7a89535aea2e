/*
 * Keeps a single run-wide hold for the full-screen ad that is showing, identified by a token and
 * an optional owner. Begin takes the hold, End or EndOwnedBy gives it back, and the queries go
 * through OnScreen, which also releases a hold that has lasted too long.
 */
#include "ads/FullScreenAds.h"

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace VexAds {

engine::RunStatic<FullScreenAds::State> FullScreenAds::s_state;

namespace {
double Now() { return engine::Runtime::CurrentOrNull() ? engine::Time::realtimeSinceStartup() : 0.0; }
}  // namespace

FullScreenAds::Token FullScreenAds::Begin(const std::string& reason, const void* owner) {
    if (OnScreen()) return 0;
    auto& s = s_state.Get();
    // Tokens count up from 1 and are not reused, so an End that arrives late cannot match a newer
    // hold.
    s.token = s.next++;
    s.reason = reason;
    s.owner = owner;
    s.since = Now();
    return s.token;
}

void FullScreenAds::End(Token token) {
    auto& s = s_state.Get();
    if (token == 0 || s.token != token) return;
    s.token = 0;
    s.reason.clear();
    s.owner = nullptr;
}

void FullScreenAds::EndOwnedBy(const void* owner) {
    auto& s = s_state.Get();
    // A null owner ends nothing, so a hold begun without an owner needs its token.
    if (s.token != 0 && owner && s.owner == owner) End(s.token);
}

bool FullScreenAds::OnScreen() {
    auto& s = s_state.Get();
    if (s.token == 0) return false;
    // Held at 119.9 s, released at 120 s.
    if (Now() - s.since < kCapSeconds) return true;
    engine::Debug::LogWarning("Full-screen ad state (" + s.reason + ") released: no close after 120 s");
    End(s.token);
    return false;
}

std::string FullScreenAds::Reason() { return OnScreen() ? s_state.Get().reason : std::string(); }

bool FullScreenAds::HeldBy(const void* owner) { return owner && OnScreen() && s_state.Get().owner == owner; }

bool FullScreenAds::Holds(Token token) { return token != 0 && OnScreen() && s_state.Get().token == token; }

bool FullScreenAds::DropIfOnScreen(const char* format) {
    if (!OnScreen()) return false;
    auto& s = s_state.Get();
    ++s.dropped;
    engine::Debug::Log(std::string("Full-screen ") + format + " request dropped: " + s.reason + " on screen");
    if (auto* rt = engine::Runtime::CurrentOrNull(); rt && rt->GetTrace().Active())
        rt->GetTrace().Write("ad", {{"format", format}, {"event", "dropped"}, {"reason", "on_screen"}, {"onScreen", s.reason}});
    return true;
}

int FullScreenAds::DroppedCount() { return s_state.Get().dropped; }

}  // namespace VexAds
