// Replays a timed input script (docs/cli.md) onto the input seam of the headless host.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/popup/NativePopup.h"
#include "engine/scene/Argument.h"

class Controller;

class ScriptPlayer {
public:
    // Throws std::runtime_error naming the entry that is wrong.
    static ScriptPlayer FromFile(const std::filesystem::path& file);
    static ScriptPlayer FromJson(const nlohmann::json& doc, const std::string& source = "<script>");

    // Applies everything due at `now` (seconds since the run began); call before each frame.
    void Apply(double now);
    double Duration() const { return duration_; }
    // How the script answers native dialogs that open while it plays (its "popups" block, in the
    // form of the settings file's); AnswersPopups is false without one.
    const engine::popup::PopupSettings& Popups() const { return popups_; }
    bool AnswersPopups() const { return answersPopups_; }

    // The names a script may press, hold or set: the game's buttons and axes.
    static const std::vector<std::string>& ButtonNames();
    static const std::vector<std::string>& AxisNames();
    // No event may start later, or last longer, than this (seconds): a typo such as 1e6 would
    // hold a headless run for many minutes.
    static constexpr double kMaxEventTime = 3600;
    bool Finished() const { return next_ >= actions_.size() && releases_.empty() && drags_.empty(); }

private:
    // Call: a registered static operation, or with `on` an operation of a named object's
    // component; App: to the background and back; Popup: answer the open native dialog; Ad: the
    // viewer's buttons on a sandbox full-screen ad.
    enum class Kind { Axis, Button, Key, Tap, Pointer, Drag, Call, App, Popup, Ad };
    struct Action {
        double t;
        Kind kind;
        std::string name;
        int code = 0;
        float value = 0;
        bool down = false;
        float x = 0, y = 0;
        bool releaseNextFrame = false;
        // Drags: where the pointer goes and how long it takes to get there.
        float toX = 0, toY = 0;
        double span = 0;
        // Calls: the object named by "on" (empty: a static operation) and the argument.
        std::string on{};
        engine::Argument arg{};
        std::size_t index = 0;  // the event's place in the script, for messages
        bool rawDelta = false;  // an axis "delta": one frame's movement, not a held value or turn
    };
    void Run(const Action& a);
    // Down at a.t; up after `span`, or on the next frame without one.
    void AddPress(Action a, std::optional<double> span);
    std::vector<Action> actions_;
    std::vector<Action> releases_;
    // Drags under way: the pointer moves a step toward the end before each frame.
    std::vector<Action> drags_;
    // Turns held on delta axes: "Mouse X" / "Mouse Y" in degrees per second of game time, other
    // delta axes in units per second. Re-applied every frame, as the player's sensitivity (degrees
    // per axis unit) can change with the scene.
    std::vector<std::pair<std::string, float>> heldTurns_;
    // The player whose sensitivity the turns use, kept between frames.
    engine::Ref<Controller> lookPlayer_;
    std::size_t next_ = 0;
    double duration_ = 0;
    engine::popup::PopupSettings popups_;
    bool answersPopups_ = false;
};
