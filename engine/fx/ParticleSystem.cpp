#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/Decal.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleSystem::Awake() {
    if (playOnAwake) playing_ = true;
    played_ = 0;
}

void ParticleSystem::Play(bool withChildren) {
    playing_ = true;
    played_ = 0;
    if (withChildren)
        for (auto* p : GetComponentsInChildren<ParticleSystem>(true))
            if (p != this) {
                p->playing_ = true;
                p->played_ = 0;
            }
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
    float emitting = 0;  // seconds of this frame with emission
    if (playing_ && !looping) {
        // A one-shot burst: emits for what is left of its duration, then stops.
        emitting = std::clamp(duration - played_, 0.0f, dt);
        played_ += dt;
        if (played_ >= duration) playing_ = false;
    } else if (playing_) {
        emitting = dt;
    }
    alive_ += rateOverTime * emitting;
    if (lifetime > 0) alive_ -= alive_ * std::min(1.0f, dt / lifetime);
    if (!playing_ && alive_ < 0.5f) alive_ = 0;
    if (playing_ || alive_ > 0) clock_ += dt;
    // The last emission: the end of the frame, or where a burst ran out within it.
    if (emitting > 0) emitClock_ = clock_ - (dt - emitting);
}

namespace {

// A well-mixed 32-bit hash of a particle's emission number: its fixed direction.
std::uint32_t Mix(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result lies in
// [0, 1) and never rounds up to 1.
float Unit(std::uint32_t bits) { return static_cast<float>(bits >> 8) / 16777216.0f; }

// Bounds the work of one CollectParticles call; particleCount() still reports the full number.
constexpr int kMaxDrawnParticles = 20000;

}  // namespace

void ParticleSystem::CollectParticles(std::vector<Particle>& out) const {
    const int count = std::min(particleCount(), kMaxDrawnParticles);
    // The negated comparisons also turn away NaN, which a plain <= 0 test would let through.
    if (count <= 0 || !(rateOverTime > 0) || !(lifetime > 0) || !std::isfinite(rateOverTime))
        return;
    const Transform& t = GetTransform();
    const Vector3 origin = t.Position();
    const Vector3 forward = t.Forward(), right = t.Right(), up = t.Up();
    const double rate = rateOverTime;
    // Emission n falls at n / rate seconds. With emitClock_ 2.35 and rate 10 the newest is 23,
    // emitted at 2.3 and so 0.05 seconds old if still playing.
    const double newest = std::floor(emitClock_ * rate);
    // The tangent grows without bound towards 90 degrees, hence the limit of 85; a non-finite
    // angle becomes 0, a straight jet.
    const float spread = std::tan(glm::radians(std::clamp(std::isfinite(shapeAngle) ? shapeAngle : 0.0f, 0.0f, 85.0f)));
    const float gravity = 9.81f * gravityModifier;
    for (int j = 0; j < count; ++j) {
        // The particle emitted j emissions before the latest one.
        const double index = newest - j;
        const float age = static_cast<float>(clock_ - index / rate);
        // The count is a smoothed estimate and can reach back to emissions that have already
        // expired.
        if (age < 0 || age >= lifetime)
            continue;
        // Going through a signed 64-bit integer lets a large index wrap to 32 bits; converting
        // such a double directly would be undefined.
        const auto seed = static_cast<std::uint32_t>(static_cast<std::int64_t>(index));
        const std::uint32_t h1 = Mix(seed), h2 = Mix(seed ^ 0x9e3779b9U);
        // A point in the unit disc, so the cone is evenly filled.
        const float radius = std::sqrt(Unit(h1)) * spread, turn = Unit(h2) * 6.2831853f;
        Vector3 dir = forward + right * (radius * std::cos(turn)) + up * (radius * std::sin(turn));
        dir = glm::normalize(dir);
        // Computed from the emitter's present pose, so moving or turning it carries the live
        // particles along.
        Vector3 p = origin + dir * (startSpeed * age);
        p.y -= 0.5f * gravity * age * age;
        out.push_back({p, startSize, startColor});
    }
}

void RegisterFxTypes() {
    ComponentRegistry::Global().Register<Decal>("Decal").Field("cap", &Decal::cap);
    ComponentRegistry::Global()
        .Register<ParticleSystem>("ParticleSystem")
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("shapeAngle", &ParticleSystem::shapeAngle);
}

}  // namespace engine
