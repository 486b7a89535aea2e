// The desktop platform: an SDL2 window with an OpenGL 3.3 core context, the wall clock driving the
// frame loop, the renderer, and keyboard and mouse mapped onto the input seam.
#pragma once

#include <array>
#include <functional>

#include <SDL.h>

#include "app/CommandLine.h"

namespace engine {
class InputSystem;
}
class InputRecorder;

class DesktopHost {
public:
    static constexpr int kWindowWidth = 1280;
    static constexpr int kWindowHeight = 720;

    // Returns the process exit code.
    static int Run(const CommandLine& cl);

    // What the host keeps between events to map them onto the input seam.
    struct InputState {
        std::array<bool, SDL_NUM_SCANCODES> held{};                    // movement keys by position
        bool pointerDown = false;                                      // left mouse button
        bool looking = false;                                          // right button held: relative mouse, look axes
        int windowWidth = kWindowWidth, windowHeight = kWindowHeight;  // SDL's mouse units
        int drawableWidth = kWindowWidth, drawableHeight = kWindowHeight;  // pixels
    };
    // Feeds one keyboard or mouse event to the input seam (see docs/engine/render.md for the key
    // map). Other events are ignored.
    static void MapEvent(const SDL_Event& event, InputState& state, engine::InputSystem& input);
    static void MapEvent(const SDL_Event& event, InputState& state, InputRecorder& input);
    // Lets go of every key and button, as when the window loses the focus.
    static void ReleaseAll(InputState& state, engine::InputSystem& input);
    static void ReleaseAll(InputState& state, InputRecorder& input);
    // Called at the start of every frame, before the window's events are read (tests push
    // synthetic events from it); empty for none.
    static void SetFrameHook(std::function<void(long frame)> hook);
};
