/*
 * Keeps the level between additions and decay, and mirrors each change to the HUD; reaching the
 * limit latches the meter, after which neither additions nor decay change it.
 */
#include "gameplay/NoiseMeter.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"

void NoiseMeter::MakeNoise(float amount) {
    // Written as a negated comparison so that NaN is rejected too; infinity fails the finite
    // check.
    if (tooLoud_ || !(amount > 0) || !std::isfinite(amount)) return;
    Level = std::min(Limit, Level + amount);
    Show();
    if (Level >= Limit) {
        tooLoud_ = true;
        OnTooLoud.Invoke();
    }
}

void NoiseMeter::Start() { Show(); }

void NoiseMeter::Update() {
    if (tooLoud_ || Level <= 0) return;
    Level = std::max(0.0f, Level - DecayPerSecond * engine::Time::deltaTime());
    Show();
}

std::string NoiseMeter::Describe() const {
    const float share = Limit > 0 ? std::clamp(Level / Limit, 0.0f, 1.0f) : 1.0f;
    return "Noise " + std::to_string(static_cast<int>(std::lround(share * 100))) + "%";
}

void NoiseMeter::Show() {
    if (auto* g = Gauge.Get()) g->fillAmount = Limit > 0 ? std::clamp(Level / Limit, 0.0f, 1.0f) : 1.0f;
    if (auto* l = Label.Get()) l->SetText(Describe());
}
