/*
 * Turns an animator controller's JSON into an AnimatorController and checks that its parts fit
 * together. LoadFromFile parses the file and derives a name from the file name, then hands both to
 * LoadFromJson. That builds parameters, states and transitions through small typed readers, which
 * check one value at a time, and resolves clips through the caller's resolver. Validate runs last,
 * because transitions, speed parameters and the default state refer to other entries by name and
 * can only be checked once everything is read. Errors go through AnimFail with a text saying where
 * they occurred; the code after those calls relies on AnimFail not returning.
 */
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimJson.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include "engine/io/QuoteInput.h"

namespace engine {

namespace {
using Json = nlohmann::json;

using detail::AnimFail;
using detail::AnimOnlyKeys;

// An absent optional key and a present empty string both give "", so callers can't tell them
// apart. `required` only demands that the key exists: a state with the name "" passes here and is
// refused later by Validate.
std::string ReadString(const Json& j, const char* key, const std::string& where, bool required) {
    if (!j.contains(key)) {
        if (required) AnimFail(where, std::string("missing ") + key);
        return {};
    }
    if (!j[key].is_string()) AnimFail(where, std::string(key) + " must be a string");
    return j[key].get<std::string>();
}

// Accepts JSON integers as well as fractions. A key that is present but null is not treated as
// absent: it fails the number test instead of yielding the fallback.
float ReadFloat(const Json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number()) AnimFail(where, std::string(key) + " must be a number");
    float v = j[key].get<float>();
    // A number can be valid as a JSON double and still not fit a float: 1e300 becomes infinity in
    // the conversion above, so the check has to come after it.
    if (!std::isfinite(v)) AnimFail(where, std::string(key) + " must be finite");
    return v;
}

bool ReadBool(const Json& j, const char* key, bool fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) AnimFail(where, std::string(key) + " must be true or false");
    return j[key].get<bool>();
}

// Returns a reference, not a copy, so the result lives only as long as `doc`. The shared static
// empty array gives the missing-key case something that outlives the call, and callers can loop
// over it without a special case.
const Json& ReadArray(const Json& doc, const char* key, const std::string& where) {
    static const Json empty = Json::array();
    if (!doc.contains(key)) return empty;
    if (!doc[key].is_array()) AnimFail(where, std::string("\"") + key + "\" must be an array");
    return doc[key];
}

AnimatorParameter ReadParameter(const Json& p, const std::string& at) {
    if (!p.is_object()) AnimFail(at, "a parameter is an object with name, type and default");
    AnimOnlyKeys(p, {"name", "type", "default"}, at);
    AnimatorParameter param;
    param.name = ReadString(p, "name", at, true);
    const std::string type = ReadString(p, "type", at, true);
    // Keeps "no default given" apart from a default that is present, which the int and trigger
    // branches need. The pointer refers into `p`, and a JSON null still counts as present.
    const Json* def = p.contains("default") ? &p["default"] : nullptr;
    if (type == "float") {
        param.type = AnimatorParameterType::Float;
        param.defaultFloat = ReadFloat(p, "default", 0, at);
    } else if (type == "int") {
        param.type = AnimatorParameterType::Int;
        // The test is on the JSON number type, not on the value: 3 is accepted, while 3.0 is
        // stored as a floating-point number and refused.
        if (def && !def->is_number_integer()) AnimFail(at, "default of an int parameter must be an integer");
        param.defaultInt = def ? def->get<int>() : 0;
    } else if (type == "bool") {
        param.type = AnimatorParameterType::Bool;
        param.defaultBool = ReadBool(p, "default", false, at);
    } else if (type == "trigger") {
        param.type = AnimatorParameterType::Trigger;
        if (def) AnimFail(at, "a trigger has no default");
    } else {
        AnimFail(at, "type must be \"float\", \"int\", \"bool\" or \"trigger\"");
    }
    return param;
}

// Checks a condition by itself: mode, value and how these two agree. Whether the parameter exists
// and has a type that suits the mode is left to Validate, which can see the parameter list.
AnimatorCondition ReadCondition(const Json& c, const std::string& at) {
    if (!c.is_object()) AnimFail(at, "a condition is an object with parameter, mode and value");
    AnimOnlyKeys(c, {"parameter", "mode", "value"}, at);
    AnimatorCondition cond;
    cond.parameter = ReadString(c, "parameter", at, true);
    const std::string mode = ReadString(c, "mode", at, true);
    if (mode == "trigger") cond.mode = ConditionMode::TriggerSet;
    else if (mode == "equals") cond.mode = ConditionMode::Equals;
    else if (mode == "notEquals") cond.mode = ConditionMode::NotEquals;
    else if (mode == "greater") cond.mode = ConditionMode::Greater;
    else if (mode == "less") cond.mode = ConditionMode::Less;
    else AnimFail(at, "mode must be \"trigger\", \"equals\", \"notEquals\", \"greater\" or \"less\"");
    if (cond.mode == ConditionMode::TriggerSet) {
        if (c.contains("value")) AnimFail(at, "a trigger condition has no value");
    } else {
        if (!c.contains("value")) AnimFail(at, "missing value");
        const Json& v = c["value"];
        // Booleans share the float field with numbers, true as 1 and false as 0, so an equals
        // condition on a bool parameter may be written with either true or 1.
        if (v.is_boolean()) cond.value = v.get<bool>() ? 1.0f : 0.0f;
        else if (v.is_number()) cond.value = v.get<float>();
        else AnimFail(at, "value must be a number or true/false");
        if (!std::isfinite(cond.value)) AnimFail(at, "value must be finite");
        // This has to be caught here, since after the conversion to float nothing records that the
        // value was written as true or false, and Validate would see an ordinary 1 or 0.
        if (v.is_boolean() && cond.mode != ConditionMode::Equals && cond.mode != ConditionMode::NotEquals)
            AnimFail(at, "greater and less compare numbers");
    }
    return cond;
}

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    // Reached only if `t` holds a value outside the four enumerators.
    return "float";
}
}  // namespace

// Exact, case-sensitive search that gives the first match, or -1. Once Validate has passed, names
// are unique and the first match is the only one.
int AnimatorController::FindState(const std::string& stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

// The pointer refers into the `parameters` vector, so adding or removing parameters can leave it
// dangling. Returns nullptr for an unknown name.
const AnimatorParameter* AnimatorController::FindParameter(const std::string& parameterName) const {
    for (auto& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

// Without a named default the first state is used. The result is -1 when there are no states or
// when the named default matches none of them.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    return FindState(defaultState);
}

// Works on the fields alone, not on JSON, so it applies equally to a controller filled in by code.
// It stops at the first problem and changes nothing.
void AnimatorController::Validate() const {
    const std::string where = "animator controller " + engine::QuoteInput(name);
    if (states.empty()) AnimFail(where, "has no states");
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty()) AnimFail(where, "a parameter has no name");
        // Comparing with earlier entries only is enough to find a duplicate: entry 2 is checked
        // against 0 and 1, and a later twin is found when its own turn comes.
        for (std::size_t j = 0; j < i; ++j)
            if (parameters[j].name == parameters[i].name) AnimFail(where, "parameter " + engine::QuoteInput(parameters[i].name) + " is declared twice");
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (s.name.empty()) AnimFail(where, "a state has no name");
        // Transitions use this name as a source meaning any state, so a real state with it would
        // be ambiguous. It also means a transition whose target is that name fails below as an
        // unknown target.
        if (s.name == AnimatorTransition::kAnyState) AnimFail(where, "\"Any\" is reserved and cannot name a state");
        for (std::size_t j = 0; j < i; ++j)
            if (states[j].name == s.name) AnimFail(where, "state " + engine::QuoteInput(s.name) + " is declared twice");
        if (!s.speedParameter.empty()) {
            const AnimatorParameter* p = FindParameter(s.speedParameter);
            if (!p) AnimFail(where, "state " + engine::QuoteInput(s.name) + ": unknown speed parameter " + engine::QuoteInput(s.speedParameter));
            if (p->type != AnimatorParameterType::Float && p->type != AnimatorParameterType::Int)
                AnimFail(where, "state " + engine::QuoteInput(s.name) + ": speed parameter " + engine::QuoteInput(s.speedParameter) + " is not a number");
        }
    }
    // The empty state list was refused at the top, so a negative index here can only mean that a
    // named default is missing.
    if (DefaultStateIndex() < 0) AnimFail(where, "default state " + engine::QuoteInput(defaultState) + " does not exist");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        const std::string at = where + " transition " + std::to_string(i) + " (" + t.from + " -> " + t.to + ")";
        if (t.from != AnimatorTransition::kAnyState && FindState(t.from) < 0) AnimFail(at, "unknown source state");
        if (FindState(t.to) < 0) AnimFail(at, "unknown target state");
        if (t.duration < 0) AnimFail(at, "duration must be >= 0");
        if (t.hasExitTime && t.exitTime < 0) AnimFail(at, "exit time must be >= 0");
        // Conditions or an exit time alone are enough. Together with the next check, a transition
        // from any state must have at least one condition, because an exit time can't stand in for
        // it there.
        if (!t.hasExitTime && t.conditions.empty()) AnimFail(at, "needs a condition or an exit time");
        if (t.from == AnimatorTransition::kAnyState && t.hasExitTime) AnimFail(at, "a transition from Any has no exit time");
        for (const AnimatorCondition& c : t.conditions) {
            const AnimatorParameter* p = FindParameter(c.parameter);
            if (!p) AnimFail(at, "unknown parameter " + engine::QuoteInput(c.parameter));
            // Stays false unless the mode suits the parameter type. Ints allow all four
            // comparisons, bools only equals and notEquals, floats only greater and less; so
            // "equals 1" on a float parameter is refused.
            bool fits = false;
            switch (c.mode) {
                case ConditionMode::TriggerSet: fits = p->type == AnimatorParameterType::Trigger; break;
                case ConditionMode::Equals:
                case ConditionMode::NotEquals:
                    fits = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Int;
                    break;
                case ConditionMode::Greater:
                case ConditionMode::Less:
                    fits = p->type == AnimatorParameterType::Float || p->type == AnimatorParameterType::Int;
                    break;
            }
            if (!fits) AnimFail(at, "condition does not fit " + std::string(TypeName(p->type)) + " parameter " + engine::QuoteInput(c.parameter));
        }
    }
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFromJson(const Json& doc, const std::string& name,
                                                                     const ClipResolver& clips) {
    const std::string where = "animator controller " + engine::QuoteInput(name);
    if (!doc.is_object()) AnimFail(where, "expected a JSON object");
    AnimOnlyKeys(doc, {"parameters", "states", "transitions", "defaultState"}, where);
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    c->defaultState = ReadString(doc, "defaultState", where, false);

    const Json& params = ReadArray(doc, "parameters", where);
    for (std::size_t i = 0; i < params.size(); ++i)
        c->parameters.push_back(ReadParameter(params[i], where + " parameters[" + std::to_string(i) + "]"));

    const Json& states = ReadArray(doc, "states", where);
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string at = where + " states[" + std::to_string(i) + "]";
        const Json& s = states[i];
        if (!s.is_object()) AnimFail(at, "a state is an object with name, clip, speed and loop");
        AnimOnlyKeys(s, {"name", "clip", "speed", "speedParameter", "loop"}, at);
        AnimatorState st;
        st.name = ReadString(s, "name", at, true);
        st.clipName = ReadString(s, "clip", at, false);
        st.speed = ReadFloat(s, "speed", 1, at);
        st.speedParameter = ReadString(s, "speedParameter", at, false);
        st.loop = ReadBool(s, "loop", true, at);
        // A state may have no clip, and then `clip` is left unset. Once a clip is named it must
        // resolve: an empty resolver or a null result fails the whole load.
        if (!st.clipName.empty()) {
            st.clip = clips ? clips(st.clipName) : nullptr;
            if (!st.clip) AnimFail(at, "clip " + engine::QuoteInput(st.clipName) + " not found or unreadable");
        }
        c->states.push_back(std::move(st));
    }

    const Json& transitions = ReadArray(doc, "transitions", where);
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const std::string at = where + " transitions[" + std::to_string(i) + "]";
        const Json& t = transitions[i];
        if (!t.is_object()) AnimFail(at, "a transition is an object with from, to and conditions");
        AnimOnlyKeys(t, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset", "canTransitionToSelf"}, at);
        AnimatorTransition tr;
        tr.from = ReadString(t, "from", at, true);
        tr.to = ReadString(t, "to", at, true);
        tr.hasExitTime = ReadBool(t, "hasExitTime", false, at);
        // Read and checked for being a finite number even when hasExitTime is false, though
        // Validate tests its range only when it is true.
        tr.exitTime = ReadFloat(t, "exitTime", 1, at);
        tr.duration = ReadFloat(t, "duration", 0, at);
        tr.offset = ReadFloat(t, "offset", 0, at);
        tr.canTransitionToSelf = ReadBool(t, "canTransitionToSelf", false, at);
        const Json& conds = ReadArray(t, "conditions", at);
        for (std::size_t k = 0; k < conds.size(); ++k)
            tr.conditions.push_back(ReadCondition(conds[k], at + " conditions[" + std::to_string(k) + "]"));
        c->transitions.push_back(std::move(tr));
    }
    c->Validate();
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFromFile(const std::filesystem::path& file,
                                                                     const ClipResolver& clips) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value and can be reported below with the file name.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) throw std::runtime_error(file.string() + ": not valid JSON");
    std::string name = file.filename().string();
    const std::string suffix = ".controller.json";
    // "hero.controller.json" has 20 characters and the suffix 16, leaving "hero". The strict size
    // test keeps a file named just ".controller.json" from ending up with an empty name; names
    // without the suffix are kept whole, extension included.
    if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
    return LoadFromJson(doc, name, clips);
}

}  // namespace engine
