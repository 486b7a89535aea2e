// How much noise the burglar has made: actions add to it (MakeNoise from level data), it dies
// down over game time, and when it reaches its limit the house wakes (OnTooLoud, once). The HUD
// shows it as a gauge and a label.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class NoiseMeter : public engine::Behaviour {
public:
    float Limit = 100.0f;
    float DecayPerSecond = 4.0f;
    float Level = 0.0f;
    engine::Ref<engine::Image> Gauge;
    engine::Ref<engine::Text> Label;
    engine::Event OnTooLoud;

    void MakeNoise(float amount);
    void Start() override;
    void Update() override;
    bool TooLoud() const { return tooLoud_; }
    // "Noise NN%" for the label.
    std::string Describe() const;

private:
    void Show();
    bool tooLoud_ = false;
};
