// One mission of a gameplay scene: hidden at creation, shown by the activity manager; half a second
// after it is shown it fires its start event and places the player at its spawn point.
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
    void OnEnable() override;

private:
    engine::Sequence Begin();
    engine::SequenceHandle begin_;
};
