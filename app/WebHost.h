// The page platform: the browser build's host. The same window, renderer and input mapping as the
// desktop (SDL2 over a canvas, WebGL 2), with the frame loop handed to the browser's animation
// frame instead of a loop of its own, touch mapped onto the pointers the on-screen controls read,
// and a few page hooks that let a test script (or a page around the game) ask what is on screen.
#pragma once

#include <SDL.h>

#include "app/CommandLine.h"

namespace engine {
class InputSystem;
}

class WebHost {
public:
    // Sets the run up and hands the frame loop to the browser; returns at once. Non-zero (after
    // printing why) when the run could not start.
    static int Start(const CommandLine& cl);

    // Touch: each finger is a pointer of its own (ids from 1; the mouse is 0), positions in the
    // engine's pixels from the bottom-left. Other events are ignored.
    static void MapTouch(const SDL_Event& event, int drawableWidth, int drawableHeight, engine::InputSystem& input);
};
