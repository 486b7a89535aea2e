// Sits in every environment (house) scene: shows the environment and brings in the player rig,
// the scene "Controller", on top of it; it can also leave for another scene at once.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

class EnvironmentLoader : public engine::Behaviour {
public:
    static constexpr const char* kControllerScene = "Controller";

    // The environment's root object.
    engine::Ref<engine::GameObject> env;

    void Awake() override;
    // Loads `name` in place of every loaded scene, without a loading screen (this frame's scene
    // activation phase); an unknown scene is logged and nothing changes.
    void LoadScene(const std::string& name);
};
