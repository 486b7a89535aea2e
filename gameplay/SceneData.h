// The scene a level is played in.
#pragma once

#include <string>

struct SceneData {
    std::string SceneName;
};
