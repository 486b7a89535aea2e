/*
 * Passes input on to the input system and, while recording, keeps each change as a JSON event
 * stamped with the current frame's time. BeginFrame must be called before a frame's changes, since
 * Add takes its stamp from there. Pointer moves within one frame are merged; other recorded
 * changes are all kept.
 */
#include "app/InputRecorder.h"

#include "engine/input/InputSystem.h"

using Json = nlohmann::json;

void InputRecorder::BeginFrame(double now) {
    if (now != now_) lastIsMove_ = false;
    now_ = now;
}

void InputRecorder::Add(Json event) {
    // The stamp is set here for every added event, and the move flag is cleared, so a key press
    // between two pointer moves keeps them apart.
    event["t"] = now_;
    events_.push_back(std::move(event));
    lastIsMove_ = false;
}

void InputRecorder::SetAxisRaw(const std::string& name, float value) {
    input_.SetAxisRaw(name, value);
    if (!recording_) return;
    // A look movement is written as it came: the input seam adds a frame's movements one by one,
    // and the replay makes the same additions.
    if (input_.KindOf(name) == engine::InputSystem::AxisKind::Delta)
        Add(Json{{"axis", name}, {"delta", value}});
    else
        Add(Json{{"axis", name}, {"value", value}});
}

void InputRecorder::SetButton(const std::string& name, bool down) {
    input_.SetButton(name, down);
    if (recording_) Add(Json{{"press", name}, {"down", down}});
}

void InputRecorder::SetKey(int keyCode, bool down) {
    input_.SetKey(keyCode, down);
    if (recording_) Add(Json{{"key", keyCode}, {"down", down}});
}

void InputRecorder::SetMouseButton(int button, bool down) { input_.SetMouseButton(button, down); }

void InputRecorder::SetPointer(engine::Vector2 position, bool down) {
    input_.SetPointer(position, down);
    if (!recording_) return;
    Json event{{"pointer", {position.x, position.y}}, {"down", down}};
    // An unchanged button makes this a move. Moves to (10, 5) and (12, 6) in one frame leave only
    // the second, while a press in between leaves three events.
    const bool move = down == pointerDown_;
    pointerDown_ = down;
    if (move && lastIsMove_) {
        event["t"] = now_;
        events_.back() = std::move(event);
        return;
    }
    Add(std::move(event));
    // This must follow Add, which clears the flag.
    lastIsMove_ = move;
}

engine::Vector2 InputRecorder::PointerPosition() const { return input_.PointerPosition(); }

void InputRecorder::App(const std::string& what) {
    if (recording_) Add(Json{{"app", what}});
}

Json InputRecorder::Script(std::uint64_t seed, Json settings) const {
    return Json{{"seed", seed}, {"settings", std::move(settings)}, {"events", events_}};
}
