/*
 * Reads the current runtime's clock on each call and keeps no copy.
 */
#include "engine/time/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
Clock& C() { return Runtime::Current().GetClock(); }
}  // namespace

// Inside a fixed step the fixed delta is returned, so the same movement code works in both kinds
// of update.
float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
double Time::time() { return C().inFixedStep ? C().fixedTime : C().time; }
double Time::unscaledTime() { return C().unscaledTime; }
double Time::realtimeSinceStartup() { return C().realtime; }
float Time::timeScale() { return C().timeScale; }
// Negative scales become 0: -0.5 stops game time.
void Time::SetTimeScale(float scale) { C().timeScale = std::max(0.0f, scale); }
int Time::frameCount() { return C().frameCount; }

}  // namespace engine
