// Feeds the desktop host's keyboard and mouse input to the input seam and, while it records,
// writes every change down as an input-script event at the run time of the frame it reaches, so
// the session replays headless (--script) frame for frame. Look movement is kept as each frame's
// raw movement ("delta"), key and button changes as their down and up ("down"), the pointer as
// its positions and presses; app switches as "pause" and "resume".
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace engine {
class InputSystem;
}

class InputRecorder {
public:
    explicit InputRecorder(engine::InputSystem& input, bool recording = false) : input_(input), recording_(recording) {}

    bool Recording() const { return recording_; }
    // The run time (seconds since the run began) of the frame the next changes reach.
    void BeginFrame(double now);

    // The input seam's setters, recorded.
    void SetAxisRaw(const std::string& name, float value);
    void SetButton(const std::string& name, bool down);
    void SetKey(int keyCode, bool down);
    // Mouse buttons other than the primary one reach no game code; they are passed on only.
    void SetMouseButton(int button, bool down);
    void SetPointer(engine::Vector2 position, bool down);
    engine::Vector2 PointerPosition() const;
    // "pause" or "resume".
    void App(const std::string& what);

    // The events so far, in order.
    const nlohmann::json& Events() const { return events_; }
    // An input script: {"seed": S, "settings": {...}, "events": [...]}.
    nlohmann::json Script(std::uint64_t seed, nlohmann::json settings) const;

private:
    void Add(nlohmann::json event);

    engine::InputSystem& input_;
    bool recording_;
    double now_ = 0;
    nlohmann::json events_ = nlohmann::json::array();
    // The last event is a move of the pointer in this frame with the button as it was: a later
    // move in the same frame replaces it.
    bool lastIsMove_ = false;
    bool pointerDown_ = false;
};
