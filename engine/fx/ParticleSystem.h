// An effect emitter: playing or stopped, emitting `rateOverTime` particles a second that live
// `lifetime` seconds. The renderer draws them; headless runs keep the count so play can be checked.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class ParticleSystem : public Behaviour {
public:
    float rateOverTime = 10;
    float lifetime = 1;
    bool playOnAwake = false;
    bool looping = true;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(alive_); }

    void Awake() override;
    void Update() override;

private:
    bool playing_ = false;
    float alive_ = 0;
};

void RegisterFxTypes();

}  // namespace engine
