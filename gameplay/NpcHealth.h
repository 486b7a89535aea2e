// A character that can be taken down: plays its "dead" state once and fires OnDead.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/Event.h"

namespace engine {
class Animator;
}

class NpcHealth : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> anim;
    engine::Event OnDead;
    bool IsDead = false;

    void Start() override;
    // Once: the dead flag is set before OnDead fires, so handlers that come back here (two
    // characters wired to each other's death) end at once.
    void Dead();
};
