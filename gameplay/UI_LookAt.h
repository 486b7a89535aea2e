// A world-space label that turns to face the camera after every frame's updates.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
}

class UI_LookAt : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;

    void LateUpdate() override;
};
