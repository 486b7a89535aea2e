// Static clock facade over the current runtime: game time (scaled) and real time.
#pragma once

namespace engine {

class Time {
public:
    // Game-time delta of this frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
};

}  // namespace engine
