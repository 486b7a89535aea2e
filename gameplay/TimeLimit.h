// A mission against the clock: once started, it counts game time down from Seconds, shows what is
// left on the HUD as "{0:00}:{1:00}", and fires OnTimeUp once when it runs out. Stopping it (the
// list is done) freezes the display.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/ui/Text.h"

class TimeLimit : public engine::Behaviour {
public:
    float Seconds = 180.0f;
    engine::Ref<engine::Text> Label;
    engine::Event OnTimeUp;

    void StartTimer();
    void StopTimer();
    void Update() override;
    float Remaining() const { return remaining_; }
    bool Running() const { return running_; }
    // Minutes and seconds, whole seconds rounded up: "02:59".
    static std::string Format(float seconds);

private:
    void Show();
    float remaining_ = -1;
    bool running_ = false;
    bool expired_ = false;
};
