// One mission of a gameplay scene: hidden at creation, shown by the activity manager; half a second
// after its first active frame it fires its start event and places the player at its spawn point.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/Event.h"

class Activity : public engine::Behaviour {
public:
    static constexpr float kStartDelay = 0.5f;

    engine::Ref<engine::Transform> playerPos;
    engine::Event OnInitEvent;
    engine::Event activityCompleted;

    void Awake() override;
    // Fires activityCompleted, then the HUD shows the completed screen after `t` seconds of game
    // time. Reached from level data only.
    void ActivityCompleted(float t);
    // The HUD shows the failed screen at once.
    void ActivityFailed();
    void OnEnable() override;
    void Start() override;

    // True once the start event has fired; the mission then never begins again.
    bool Begun() const { return begun_; }

private:
    engine::Sequence Begin();
    engine::SequenceHandle begin_;
    bool started_ = false;
    bool begun_ = false;
};
