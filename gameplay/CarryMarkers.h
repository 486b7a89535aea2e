// Small components a carryable object may carry for the snap volumes: whether it lies in one, and
// a marker object hidden once a volume has set it in place.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/Event.h"

class OnPickEvent : public engine::Behaviour {
public:
    bool IsInTrigger = false;
    engine::Event PickEvent;
    engine::Event DropEvent;
};

class Pickable_Data : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> hud;
};
