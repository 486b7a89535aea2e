// One selectable player character: its root object, its camera and its on-screen controls.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

struct PlayersData {
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::Camera> Cam;
    engine::Ref<engine::GameObject> Controls;
};
