// An effect emitter: playing or stopped, emitting `rateOverTime` particles a second that live
// `lifetime` seconds. The renderer draws them; headless runs keep the count so play can be checked.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class ParticleSystem : public Behaviour {
public:
    float rateOverTime = 10;
    float lifetime = 1;
    bool playOnAwake = false;
    bool looping = true;
    // Seconds a system that does not loop emits for after Play (then it stops by itself).
    float duration = 5;
    // How the particles look and move: each leaves the object's position along its forward axis,
    // within `shapeAngle` degrees of it, at `startSpeed` metres a second, pulled down by
    // `gravityModifier` times 9.81 m/s²; drawn as `startSize`-metre squares of `startColor`.
    Color startColor{1, 1, 1, 1};
    float startSize = 0.1f;
    float startSpeed = 1;
    float gravityModifier = 0;
    float shapeAngle = 25;

    struct Particle {
        Vector3 position;  // world space
        float size;
        Color color;
    };

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(alive_); }
    // Appends the particles alive now (at most particleCount()), where they are this frame. The
    // same state always gives the same particles, so frames and screenshots repeat.
    void CollectParticles(std::vector<Particle>& out) const;

    void Awake() override;
    void Update() override;

private:
    bool playing_ = false;
    float played_ = 0;  // seconds of emission since Play
    float alive_ = 0;
    double clock_ = 0;      // seconds this system has been updated with particles about
    double emitClock_ = 0;  // clock_ at the last emission
};

void RegisterFxTypes();

}  // namespace engine
