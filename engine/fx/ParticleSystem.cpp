#include "engine/fx/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) playing_ = true;
}

void ParticleSystem::Play(bool withChildren) {
    playing_ = true;
    if (withChildren)
        for (auto* p : GetComponentsInChildren<ParticleSystem>(true))
            if (p != this) p->playing_ = true;
}

void ParticleSystem::Stop(bool withChildren) {
    playing_ = false;
    if (withChildren)
        for (auto* p : GetComponentsInChildren<ParticleSystem>(true))
            if (p != this) p->playing_ = false;
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    // Steady state of emission and expiry: count tends to rate × lifetime while playing.
    if (playing_) alive_ += rateOverTime * dt;
    if (lifetime > 0) alive_ -= alive_ * std::min(1.0f, dt / lifetime);
    if (!playing_ && alive_ < 0.5f) alive_ = 0;
}

void RegisterFxTypes() {
    ComponentRegistry::Global()
        .Register<ParticleSystem>("ParticleSystem")
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping);
}

}  // namespace engine
