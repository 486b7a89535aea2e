// A trigger volume that reacts to objects with one of its tags: entering and leaving fire
// EnterEvent / ExitEvent and raise Check, staying fires StayEvent every physics step. Each entry
// of `tags` is compared in turn, so a tag listed twice fires twice.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/Event.h"

namespace engine {
class Collider;
}

class TriggerEvent : public engine::Behaviour {
public:
    std::vector<std::string> tags;
    engine::Event EnterEvent;
    engine::Event ExitEvent;
    engine::Event StayEvent;
    bool Check = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    static bool CheckTags(const engine::Collider& other, const std::string& tag);
};

// A snap volume: a dropped object with a matching tag that falls in is set into the volume's own
// pose, made kinematic and moved to the default layer, out of detection.
class ThingSetter : public TriggerEvent {
public:
    engine::Event OnDroppedEvent;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void SetPosition(engine::Transform* t);
};
