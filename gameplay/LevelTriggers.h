// Small components level data starts its own reactions with: events at an object's creation,
// enabling, disabling and first frame; an event after a delay in game time; and an animation that
// plays while a virtual key is held.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/scene/Event.h"

class EventTrigger : public engine::Behaviour {
public:
    engine::Event CreatedEvent;
    engine::Event EnabledEvent;
    engine::Event DisabledEvent;
    engine::Event FirstFrameEvent;

    void Awake() override { CreatedEvent.Invoke(); }
    void OnEnable() override { EnabledEvent.Invoke(); }
    void OnDisable() override { DisabledEvent.Invoke(); }
    void Start() override { FirstFrameEvent.Invoke(); }
};

class DelayTrigger : public engine::Behaviour {
public:
    engine::Event OnDelayTrigger;

    // Fires OnDelayTrigger after `t` seconds of game time; calls run independently.
    void TriggerDelay(float t);

private:
    engine::Sequence FireAfter(float t);
};

class StartCleaning : public engine::Behaviour {
public:
    static constexpr const char* kPlayingParameter = "Playing";

    engine::Ref<engine::Animator> Anim;
    int UseKey = -1;

    void Start() override;
    void Update() override;
};
