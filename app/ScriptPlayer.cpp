/*
 * Turns a JSON script of timed events into a time-ordered list of actions and plays them into the
 * running engine. FromJson checks every event and may split it in two, such as a key going down
 * and coming up, then sorts the result by time. Apply takes the current script time and passes the
 * due actions to Run, which hands them by kind to input, registered operations, app state,
 * dialogs, ads or the UI. What outlasts one Apply is kept in members: queued releases, held look
 * turns, unfinished drags and the position in the sorted list. Parse errors throw, while a call,
 * tap or answer that finds no target is logged and playing goes on.
 */
#include "app/ScriptPlayer.h"

#include <optional>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/io/JsonFile.h"
#include "engine/io/QuoteInput.h"
#include "engine/physics/BehaviourCalls.h"
#include "engine/popup/NativePopup.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Find.h"
#include "engine/ui/UiSystem.h"
#include "player/Controller.h"
#include "engine/sdk/SandboxNetworks.h"
#include "engine/services/AppState.h"

namespace {

using Json = nlohmann::json;

// The index counts from 0 in the "events" array, and Run logs the same number through
// Action::index. Since this never returns, ReadArgs may end with a call to it and callers need no
// return after it.
[[noreturn]] void Fail(const std::string& source, std::size_t index, const std::string& msg) {
    throw std::runtime_error(source + ": event " + std::to_string(index) + ": " + msg);
}

// The script's argument list of a call: none, or one int, float, bool or string.
engine::Argument ReadArgs(const Json& e, const std::string& source, std::size_t i) {
    // A missing "args" and an empty list both become monostate, so either form matches an
    // operation without an argument.
    if (!e.contains("args")) return std::monostate{};
    const Json& args = e["args"];
    if (!args.is_array() || args.size() > 1) Fail(source, i, "\"args\" is a list of at most one int, float, bool or string");
    if (args.empty()) return std::monostate{};
    const Json& a = args[0];
    if (a.is_boolean()) return a.get<bool>();
    // A whole number within int range stays an int. One beyond it, such as 3000000000, fails this
    // test and is read as a float by the next line.
    if (a.is_number_integer() && a.get<long long>() >= INT32_MIN && a.get<long long>() <= INT32_MAX) return static_cast<int>(a.get<long long>());
    if (a.is_number()) return a.get<float>();
    if (a.is_string()) return a.get<std::string>();
    Fail(source, i, "\"args\" is a list of at most one int, float, bool or string");
}

// An int also fits a Float parameter, because a script that writes 2 instead of 2.0 yields an int.
// The reverse does not hold: 2.0 is refused for an Int parameter. A script has no way to write an
// object, so Object never fits.
bool ArgFits(engine::ArgKind kind, const engine::Argument& a) {
    switch (kind) {
        case engine::ArgKind::None: return std::holds_alternative<std::monostate>(a);
        case engine::ArgKind::Int: return std::holds_alternative<int>(a);
        case engine::ArgKind::Float: return std::holds_alternative<float>(a) || std::holds_alternative<int>(a);
        case engine::ArgKind::Bool: return std::holds_alternative<bool>(a);
        case engine::ArgKind::String: return std::holds_alternative<std::string>(a);
        case engine::ArgKind::Object: return false;
    }
    return false;
}

// The object a call "on" names: an active one first, else any loaded one of that name.
engine::GameObject* FindNamed(const std::string& name) {
    if (engine::GameObject* go = engine::FindGameObject(name)) return go;
    engine::GameObject* found = nullptr;
    engine::detail::ForEachLoadedObject([&](engine::GameObject& go) {
        if (go.Name() == name) found = &go;
        return found == nullptr;
    });
    return found;
}

// These two axes are scripted in degrees, so TurnRate converts them, and they are the only ones
// for which FromJson accepts a "delta".
bool IsLookAxis(const std::string& name) { return name == "Mouse X" || name == "Mouse Y"; }

// Degrees the view turns per unit of a look axis: the active player's mouse sensitivity (the
// touch look pad publishes the same axes), else the player rig's default.
// The player is looked up once and kept while it lives and stays active: a search of every loaded
// object per frame cost more than the rest of a headless frame.
float DegreesPerLookUnit(engine::Ref<Controller>& cached) {
    constexpr float kRigDefault = 100;
    const Controller* player = cached.Get();
    if (!player || !player->GetGameObject().ActiveInHierarchy()) {
        cached = engine::FindObjectOfType<Controller>();
        player = cached.Get();
    }
    // The result is used as a divisor in TurnRate, so a zero or non-finite sensitivity is replaced
    // by the default; otherwise the turn rate would become infinite or NaN.
    if (!player || !std::isfinite(player->MouseSensitivity) || player->MouseSensitivity == 0) return kRigDefault;
    return player->MouseSensitivity;
}

// A script's turn rate in the axis units per second the input system takes.
float TurnRate(const std::string& axis, float perSecond, engine::Ref<Controller>& player) {
    // With a sensitivity of 100, a scripted 90 degrees per second on "Mouse X" becomes 0.9 units
    // per second. Other axes pass through unchanged.
    return IsLookAxis(axis) ? perSecond / DegreesPerLookUnit(player) : perSecond;
}

}  // namespace

// FromJson checks "press" and "hold" against this list and prints it in the error for an unknown
// button, so a new button has to be added here before a script can use it.
const std::vector<std::string>& ScriptPlayer::ButtonNames() {
    static const std::vector<std::string> names = {"Jump", "Run", "Reload"};
    return names;
}

// Checked for an "axis" event with a "value". A "delta" event is checked with IsLookAxis instead,
// so the look axis names must agree in both places.
const std::vector<std::string>& ScriptPlayer::AxisNames() {
    static const std::vector<std::string> names = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
    return names;
}

// The path serves as the source name that starts each error message of FromJson.
ScriptPlayer ScriptPlayer::FromFile(const std::filesystem::path& file) {
    return FromJson(engine::JsonFile::Read(file), file.string());
}

// Reads the top-level keys first, then the events in file order, then sorts. Anything invalid
// throws before the return, so a caller gets a fully checked script or none. Calls are checked
// against the global component registry, which must therefore be filled before this runs.
ScriptPlayer ScriptPlayer::FromJson(const Json& doc, const std::string& source) {
    ScriptPlayer p;
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
        throw std::runtime_error(source + ": a script is {\"events\": [...]}");
    for (auto& [k, v] : doc.items()) {
        if (k == "events") continue;
        if (k == "seed") {
            // A recorded soak names the seed it was played from; the replay does not use it.
            if (!v.is_number_unsigned()) throw std::runtime_error(source + ": \"seed\" is a whole number");
            continue;
        }
        if (k == "settings") {
            // A recorded window session names the options it was played with; the replay takes
            // its own from the command line.
            if (!v.is_object()) throw std::runtime_error(source + ": \"settings\" is an object");
            continue;
        }
        if (k != "popups")
            throw std::runtime_error(source + ": unknown top-level key " + engine::QuoteInput(k) +
                                     " (a script has \"events\", \"popups\", \"seed\" and \"settings\")");
        // The popup parser is given only the word "popups" as its name, so its error is caught and
        // thrown again with the script's source in front.
        try {
            p.popups_ = engine::popup::PopupSettings::FromJson(v, "popups");
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(source + ": " + e.what());
        }
        // Set only when the script has a "popups" key, which tells popup settings given by the
        // script from the default ones.
        p.answersPopups_ = true;
    }
    auto oneOf = [](const std::vector<std::string>& names) {
        std::string list;
        for (auto& n : names) list += (list.empty() ? "" : ", ") + engine::QuoteInput(n);
        return list;
    };
    // Holds both the event kinds and their modifiers. A new kind has to be added here and to the
    // sum of kinds below, or its events are refused.
    static const std::set<std::string> keys = {"t", "axis", "value", "for", "press", "hold", "key", "tap", "pointer", "down", "drag",
                                               "call", "on", "args", "app", "popup", "ad", "delta"};
    const Json& events = doc["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Json& e = events[i];
        if (!e.is_object()) Fail(source, i, "an event is an object");
        for (auto& [k, _] : e.items())
            if (!keys.count(k)) Fail(source, i, "unknown key " + engine::QuoteInput(k));
        // The range is written as a negated "inside" test because a NaN, possible in a document
        // built in code, fails every comparison and is then refused too.
        if (!e.contains("t") || !e["t"].is_number() || !(e["t"].get<double>() >= 0 && e["t"].get<double>() <= kMaxEventTime))
            Fail(source, i, "needs a time \"t\" from 0 to 3600 seconds");
        double t = e["t"].get<double>();
        // Empty means that no "for" was given, which differs from a "for" of 0: a key without it
        // is released at the next Apply, while a key with 0 gets its own release action at the
        // same time.
        std::optional<double> span;
        if (e.contains("for")) {
            if (!e["for"].is_number() || !(e["for"].get<double>() >= 0 && e["for"].get<double>() <= kMaxEventTime))
                Fail(source, i, "\"for\" is a duration from 0 to 3600 seconds");
            span = e["for"].get<double>();
        }
        // Each contains() counts as 0 or 1. An event with both "press" and "tap" sums to 2, one
        // with only "t" to 0, and both are refused, so the branches below can test the kinds one
        // after another.
        int kinds = e.contains("axis") + e.contains("press") + e.contains("hold") + e.contains("key") + e.contains("tap") + e.contains("pointer") +
                    e.contains("drag") + e.contains("call") + e.contains("app") + e.contains("popup") + e.contains("ad");
        if (kinds != 1) Fail(source, i, "needs exactly one of axis, press, hold, key, tap, pointer, drag, call, app, popup, ad");
        if ((e.contains("on") || e.contains("args")) && !e.contains("call")) Fail(source, i, "\"on\" and \"args\" belong to a \"call\"");
        if (e.contains("delta") && !e.contains("axis")) Fail(source, i, "\"delta\" belongs to an \"axis\"");
        // With "down" the event is only one half of a press and the script supplies the other half
        // as its own event, so a duration would ask for a second release.
        if (e.contains("down") && (e.contains("press") || e.contains("key"))) {
            if (!e["down"].is_boolean()) Fail(source, i, "down is true or false");
            if (span) Fail(source, i, "a press or key with \"down\" has no \"for\"");
        }
        Action a{t, Kind::Axis, "", 0, 0, false, 0, 0, false};
        // Sorting moves actions away from their place in the file, so the place is stored for the
        // messages written while playing.
        a.index = i;
        if (e.contains("call")) {
            // Operations register at start, so an unknown name is refused here, before the run.
            if (!e["call"].is_string() || e["call"].get<std::string>().empty()) Fail(source, i, "call names an operation");
            a.kind = Kind::Call;
            a.name = e["call"].get<std::string>();
            a.arg = ReadArgs(e, source, i);
            auto& reg = engine::ComponentRegistry::Global();
            if (e.contains("on")) {
                if (!e["on"].is_string() || e["on"].get<std::string>().empty()) Fail(source, i, "\"on\" names an object");
                a.on = e["on"].get<std::string>();
                // Which object "on" will find is known only while playing, and component types may
                // share an operation name with different parameters. It is enough here that one of
                // them takes the argument; Run looks for the component itself.
                auto kinds = reg.OperationArgKinds(a.name);
                if (kinds.empty()) Fail(source, i, "unknown operation " + engine::QuoteInput(a.name) + ": no component type has it");
                if (std::none_of(kinds.begin(), kinds.end(), [&](engine::ArgKind k) { return ArgFits(k, a.arg); }))
                    Fail(source, i, "operation " + engine::QuoteInput(a.name) + " takes other arguments");
            } else {
                // Without "on" the operation is static and has a single signature, so the argument
                // can be checked exactly.
                const engine::StaticOperationInfo* op = reg.FindStaticOperation(a.name);
                if (!op) Fail(source, i, "unknown operation " + engine::QuoteInput(a.name));
                if (!ArgFits(op->arg, a.arg))
                    Fail(source, i, "operation " + engine::QuoteInput(a.name) + " takes " + (op->arg == engine::ArgKind::None ? std::string("no argument") : std::string("one ") + engine::ArgKindName(op->arg)));
            }
            p.actions_.push_back(a);
        } else if (e.contains("app")) {
            if (!e["app"].is_string() || (e["app"] != "pause" && e["app"] != "resume" && e["app"] != "blur" && e["app"] != "focus"))
                Fail(source, i, "app is \"pause\", \"resume\", \"blur\" or \"focus\"");
            a.kind = Kind::App;
            a.name = e["app"].get<std::string>();
            p.actions_.push_back(a);
        } else if (e.contains("popup")) {
            // The answer is not checked against a list, because the labels depend on the dialog
            // that is open when the event plays. Run logs a warning when nothing matches.
            if (!e["popup"].is_string() || e["popup"].get<std::string>().empty()) Fail(source, i, "popup names the answer (rate, remind, decline, yes, no, ok) or a button label");
            a.kind = Kind::Popup;
            a.name = e["popup"].get<std::string>();
            p.actions_.push_back(a);
        } else if (e.contains("ad")) {
            if (!e["ad"].is_string() || (e["ad"] != "close" && e["ad"] != "click")) Fail(source, i, "ad is \"close\" or \"click\"");
            a.kind = Kind::Ad;
            a.name = e["ad"].get<std::string>();
            p.actions_.push_back(a);
        } else if (e.contains("axis") && e.contains("delta")) {
            // One frame's movement of a look axis, as a mouse gives it (recorded window sessions).
            if (!e["axis"].is_string() || !IsLookAxis(e["axis"].get<std::string>()))
                Fail(source, i, "\"delta\" moves a look axis ('Mouse X', 'Mouse Y')");
            if (e.contains("value") || span) Fail(source, i, "an axis \"delta\" has no \"value\" or \"for\"");
            if (!e["delta"].is_number() || !std::isfinite(e["delta"].get<double>()) || std::abs(e["delta"].get<double>()) > 1e6)
                Fail(source, i, "\"delta\" is a number");
            a.kind = Kind::Axis;
            a.name = e["axis"].get<std::string>();
            a.value = e["delta"].get<float>();
            // Makes Run pass the value on as it is, in axis units, instead of treating it as
            // degrees per second to be converted.
            a.rawDelta = true;
            p.actions_.push_back(a);
        } else if (e.contains("axis")) {
            if (!e["axis"].is_string() || !e.contains("value") || !e["value"].is_number()) Fail(source, i, "axis needs a name and a number \"value\"");
            if (std::find(AxisNames().begin(), AxisNames().end(), e["axis"].get<std::string>()) == AxisNames().end())
                Fail(source, i, "unknown axis " + engine::QuoteInput(e["axis"].get<std::string>()) + " (one of " + oneOf(AxisNames()) + ")");
            a.kind = Kind::Axis;
            a.name = e["axis"].get<std::string>();
            a.value = e["value"].get<float>();
            p.actions_.push_back(a);
            // An axis event at t 2 with value 1 and "for" 0.5 becomes two actions: 1 at 2.0 and 0
            // at 2.5. Without "for" no action sets the axis back, so the script has to do it with
            // a later event.
            if (span) {
                Action off = a;
                off.t = t + *span;
                off.value = 0;
                p.actions_.push_back(off);
            }
        } else if (e.contains("press") || e.contains("hold")) {
            const Json& n = e.contains("press") ? e["press"] : e["hold"];
            if (!n.is_string()) Fail(source, i, "a button is named by a string");
            if (std::find(ButtonNames().begin(), ButtonNames().end(), n.get<std::string>()) == ButtonNames().end())
                Fail(source, i, "unknown button " + engine::QuoteInput(n.get<std::string>()) + " (one of " + oneOf(ButtonNames()) + ")");
            a.kind = Kind::Button;
            a.name = n.get<std::string>();
            if (e.contains("hold") && !span) Fail(source, i, "hold needs \"for\"");
            if (e.contains("hold") && e.contains("down")) Fail(source, i, "a hold has no \"down\" (it lasts \"for\")");
            if (e.contains("down")) {
                a.down = e["down"].get<bool>();
                p.actions_.push_back(a);
            } else {
                p.AddPress(a, e.contains("hold") ? span : std::nullopt);
            }
        } else if (e.contains("key")) {
            if (!e["key"].is_number_integer() || e["key"].get<int>() < 0 || e["key"].get<int>() > 511) Fail(source, i, "a key is a key code 0..511");
            a.kind = Kind::Key;
            a.code = e["key"].get<int>();
            if (e.contains("down")) {
                a.down = e["down"].get<bool>();
                p.actions_.push_back(a);
            } else {
                p.AddPress(a, span);
            }
        } else if (e.contains("tap")) {
            if (!e["tap"].is_string()) Fail(source, i, "tap names a control");
            a.kind = Kind::Tap;
            a.name = e["tap"].get<std::string>();
            p.actions_.push_back(a);
        } else if (e.contains("drag")) {
            const Json& d = e["drag"];
            auto isPoint = [](const Json& j) { return j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number(); };
            if (!d.is_object() || d.size() != 2 || !d.contains("from") || !d.contains("to") || !isPoint(d["from"]) || !isPoint(d["to"]))
                Fail(source, i, "drag is {\"from\": [x, y], \"to\": [x, y]}");
            if (!span) Fail(source, i, "drag needs \"for\"");
            a.kind = Kind::Drag;
            a.x = d["from"][0].get<float>();
            a.y = d["from"][1].get<float>();
            a.toX = d["to"][0].get<float>();
            a.toY = d["to"][1].get<float>();
            // A drag stays one action with its length inside, unlike a timed key, because Apply
            // needs both ends and the duration to work out the points between.
            a.span = *span;
            p.actions_.push_back(a);
        } else {
            const Json& pos = e["pointer"];
            if (!pos.is_array() || pos.size() != 2 || !pos[0].is_number() || !pos[1].is_number()) Fail(source, i, "pointer is [x, y]");
            a.kind = Kind::Pointer;
            a.x = pos[0].get<float>();
            a.y = pos[1].get<float>();
            if (e.contains("down") && !e["down"].is_boolean()) Fail(source, i, "down is true or false");
            // Without "down" the pointer is pressed at that point, and lifting it takes a later
            // event with "down" false.
            a.down = e.value("down", true);
            p.actions_.push_back(a);
        }
    }
    // Apply stops at the first action that is not yet due, so the list must be in time order. The
    // sort has to be stable: a key with "for" 0 has its press and release at the same time, and
    // swapping them would leave the key down.
    std::stable_sort(p.actions_.begin(), p.actions_.end(), [](const Action& x, const Action& y) { return x.t < y.t; });
    // A release or axis reset is an action with its own time, so only a drag adds its span here:
    // one at t 3 lasting 2 makes the script at least 5 seconds long.
    for (auto& a : p.actions_) p.duration_ = std::max(p.duration_, a.t + a.span);
    return p;
}

// With a span, adds a press and a separate release: t 2 and span 1.5 give down at 2 and up at 3.5.
// Without one, adds a single marked press whose release Apply queues, so it lasts from one Apply
// to the next whatever the frame time. The action is taken by value because it is altered between
// the two additions.
void ScriptPlayer::AddPress(Action a, std::optional<double> span) {
    a.down = true;
    if (!span) {
        a.releaseNextFrame = true;
        actions_.push_back(a);
        return;
    }
    actions_.push_back(a);
    a.t += *span;
    a.down = false;
    actions_.push_back(a);
}

// Carries out one action at once without looking at its time; Apply has already decided that it is
// due. It also plays the queued releases. A current Runtime is needed for every kind, since the
// input system is fetched before the switch.
void ScriptPlayer::Run(const Action& a) {
    auto& input = engine::Runtime::Current().Get<engine::InputSystem>();
    switch (a.kind) {
        case Kind::Axis: {
            if (a.rawDelta) {
                input.SetAxisRaw(a.name, a.value);
                break;
            }
            if (input.KindOf(a.name) == engine::InputSystem::AxisKind::Delta) {
                // Dropping the old entry first keeps at most one turn per axis. A value of 0 adds
                // none, which is how the end of a timed turn stops it; an entry left behind would
                // make the next Apply set the old rate again.
                std::erase_if(heldTurns_, [&](auto& h) { return h.first == a.name; });
                if (a.value != 0) heldTurns_.emplace_back(a.name, a.value);
                // Set here as well as in Apply, because Apply refreshes the held turns before it
                // runs new actions and this one would otherwise start a call late.
                input.SetAxisRate(a.name, TurnRate(a.name, a.value, lookPlayer_));
                break;
            }
            input.SetAxisRaw(a.name, a.value);
            break;
        }
        case Kind::Button: input.SetButton(a.name, a.down); break;
        case Kind::Key: input.SetKey(a.code, a.down); break;
        case Kind::Pointer: input.SetPointer({a.x, a.y}, a.down); break;
        case Kind::Drag:
            // Only the starting point is set now. A drag with a duration goes on the list, and the
            // following Apply calls move the pointer and lift it at the end.
            input.SetPointer({a.x, a.y}, true);
            // A drag of no duration goes down, across and up before one frame.
            if (a.span <= 0)
                input.SetPointer({a.toX, a.toY}, false);
            else
                drags_.push_back(a);
            break;
        case Kind::Call: {
            auto& reg = engine::ComponentRegistry::Global();
            auto& log = engine::Runtime::Current().GetLog();
            const std::string what = "script: event " + std::to_string(a.index) + ": ";
            // FromJson refuses an empty "on", so an empty name here can only mean that the event
            // had none and the call is static.
            if (a.on.empty()) {
                engine::Guarded("script call", [&] {
                    if (!reg.InvokeStatic(a.name, a.arg)) log.Write(engine::LogLevel::Error, what + "call " + engine::QuoteInput(a.name) + " could not be made");
                });
                break;
            }
            engine::GameObject* go = FindNamed(a.on);
            if (!go) {
                log.Write(engine::LogLevel::Error, what + "no object named " + engine::QuoteInput(a.on) + " for call " + engine::QuoteInput(a.name));
                break;
            }
            // As a persistent call of level data: the first component of the object that has the operation.
            engine::Component* target = nullptr;
            for (engine::Component* c : go->Components()) {
                const engine::TypeInfo* t = reg.TypeOf(*c);
                // A component whose type the registry does not know gives null here and is passed
                // over.
                if (t && reg.FindOperation(*t, a.name)) {
                    target = c;
                    break;
                }
            }
            // Parsing only made sure that some component type has the operation, so the object
            // found may still lack it.
            if (!target) {
                log.Write(engine::LogLevel::Error, what + engine::QuoteInput(a.on) + " has no component with operation " + engine::QuoteInput(a.name));
                break;
            }
            engine::Guarded(*target, "script call", [&] {
                if (!reg.InvokeOperation(*target, a.name, a.arg)) log.Write(engine::LogLevel::Error, what + "call " + engine::QuoteInput(a.name) + " on " + engine::QuoteInput(a.on) + " could not be made");
            });
            break;
        }
        case Kind::App:
            // FromJson lets through four names only, so the last branch sees just "focus", which
            // sends true, and "blur", which sends false.
            if (a.name == "pause")
                engine::AppState::Current().SendToBackground();
            else if (a.name == "resume")
                engine::AppState::Current().ReturnToForeground();
            else  // a window losing or getting the focus without going to the background
                engine::Runtime::Current().SendApplicationFocus(a.name == "focus");
            break;
        case Kind::Popup:
            if (!engine::popup::PopupService::Current().Answer(a.name))
                engine::Runtime::Current().GetLog().Write(engine::LogLevel::Warning, "script: event " + std::to_string(a.index) + ": no open dialog has the answer " + engine::QuoteInput(a.name));
            break;
        case Kind::Ad:
            if (!(a.name == "close" ? engine::sdk::SandboxCloseAd() : engine::sdk::SandboxClickAd()))
                engine::Runtime::Current().GetLog().Write(engine::LogLevel::Warning, "script: event " + std::to_string(a.index) + ": no sandbox ad on screen to " + a.name);
            break;
        case Kind::Tap: {
            // A screen control of that name is tapped through the event system, as a finger would
            // tap it: covered, locked or hidden controls do not click.
            if (auto* ui = engine::UiSystem::CurrentOrNull()) {
                const auto result = ui->Events().TapByName(a.name);
                // Only NotFound goes on to the lookup by object name below. A control that was
                // found but could not be clicked must end here, or the fallback would press it in
                // spite of being covered or locked.
                if (result != engine::EventSystem::TapResult::NotFound) {
                    // A tap that does not land is a mistake of the script: what follows it would
                    // play on the wrong screen.
                    if (result != engine::EventSystem::TapResult::Clicked)
                        engine::Runtime::Current().GetLog().Write(engine::LogLevel::Error, "script: tap " + engine::QuoteInput(a.name) + ": " +
                                                                                               engine::EventSystem::Describe(result));
                    break;
                }
            }
            // Reached when there is no UI system or it knows no control of that name. The pointer
            // handlers are then called directly on the active object, in the order down, up,
            // click, without the UI's checks.
            engine::GameObject* go = engine::FindGameObject(a.name);
            if (!go) {
                engine::Runtime::Current().GetLog().Write(engine::LogLevel::Error, "script: no active control named " + engine::QuoteInput(a.name) + " to tap");
                return;
            }
            engine::PointerEventData data;
            // A handler may destroy the object, for instance a button that closes its own panel.
            // The reference is tested before each further step because the plain pointer would
            // then dangle.
            engine::Ref<engine::GameObject> control(go);
            engine::detail::CallBehaviours(*go, "OnPointerDown", [&](engine::Behaviour& b) { b.OnPointerDown(data); });
            if (control) engine::detail::CallBehaviours(*go, "OnPointerUp", [&](engine::Behaviour& b) { b.OnPointerUp(data); });
            if (control) engine::detail::CallBehaviours(*go, "OnPointerClick", [&](engine::Behaviour& b) { b.OnPointerClick(data); });
            break;
        }
    }
}

// Advances the script to the given time, in seconds on the same scale as "t". Leftovers of earlier
// calls come first: releases, held turns, drags, then the newly due actions. With this order a
// button pressed in the last call and again in this one ends up down; an old release played last
// would undo the new press.
void ScriptPlayer::Apply(double now) {
    for (auto& r : releases_) Run(r);
    // Emptied before the due actions run, because those queue the releases meant for the next
    // call.
    releases_.clear();
    auto& input = engine::Runtime::Current().Get<engine::InputSystem>();
    // The list holds degrees per second, and the conversion is repeated on every call, so the turn
    // keeps its speed when the active player or its mouse sensitivity changes midway.
    for (auto& [name, rate] : heldTurns_) input.SetAxisRate(name, TurnRate(name, rate, lookPlayer_));
    std::erase_if(drags_, [&](const Action& d) {
        // At the end the pointer is lifted exactly on the target, however far past it the frame
        // time went, and the drag leaves the list.
        if (now + 1e-9 >= d.t + d.span) {
            input.SetPointer({d.toX, d.toY}, false);
            return true;
        }
        // The share of the way covered: a drag from x 100 to 300 that starts at t 2 and lasts 4
        // has k 0.25 at time 3 and stands at x 150. The division is sound because Run never lists
        // a drag without duration, and the lower limit of 0 covers a drag started within the small
        // time tolerance before its t.
        const float k = static_cast<float>(std::max(0.0, (now - d.t) / d.span));
        input.SetPointer({d.x + (d.toX - d.x) * k, d.y + (d.toY - d.y) * k}, true);
        return false;
    });
    // A press and a release that fall into one frame (a slow frame in the window) are played over
    // two frames: the controls see the pointer go down before it comes up, as they would by hand.
    std::optional<bool> pointerDown;
    // The tolerance absorbs rounding in added-up frame times: ten steps of 0.1 sum to slightly
    // less than 1, yet an event at t 1 should play then. After a slow frame all overdue actions
    // run in this one call, in order.
    while (next_ < actions_.size() && actions_[next_].t <= now + 1e-9) {
        const Action& a = actions_[next_];
        // Leaving before next_ moves keeps this action, and everything after it, for the next
        // call. With down at 1.00, up at 1.01 and a frame at 1.02, this call plays the down and
        // the next one the up.
        if (a.kind == Kind::Pointer && pointerDown && *pointerDown != a.down)
            break;
        // Moved on before Run, so an action that throws is not played again by the next call.
        ++next_;
        if (a.kind == Kind::Pointer)
            pointerDown = a.down;
        Run(a);
        // The copy still carries the releaseNextFrame mark, but queued releases go straight to Run
        // and never pass this test, so a release does not queue another.
        if (a.releaseNextFrame) {
            Action up = a;
            up.down = false;
            releases_.push_back(up);
        }
    }
}
