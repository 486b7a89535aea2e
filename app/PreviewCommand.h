// `tallowby preview`: a picture of a level for its designer, made without a window. From the
// spawn (the player's view once the level has placed the player), from a named object's pose, or a
// top-down plan with the loot, the doors and what unlocks them, the keys and the spawn marked.
#pragma once

#include <ostream>

#include "app/CommandLine.h"

class PreviewCommand {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    // Game time the level plays before the picture, so its start has placed the player.
    static constexpr double kSettleSeconds = 1.5;

    // 0 when the picture is written; 1 when the scene or the object is not found or the file
    // cannot be written; 2 when there is no usable OpenGL.
    static int Run(const CommandLine& cl, std::ostream& out, std::ostream& err);
};
