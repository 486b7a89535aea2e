// The state machine an Animator runs: parameters with defaults, named states that play clips,
// transitions between them on parameter conditions and exit times, and the default state.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;  // bools only; triggers always start unset
};

enum class ConditionMode {
    TriggerSet,  // a trigger is set (and is consumed when the transition fires)
    Equals,      // bool or int equals `value`
    NotEquals,   // bool or int differs from `value`
    Greater,     // float or int greater than `value`
    Less,        // float or int less than `value`
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::TriggerSet;
    float value = 0;  // bools: 0 or 1
};

struct AnimatorState {
    std::string name;
    std::string clipName;
    std::shared_ptr<AnimationClip> clip;  // null: the state plays nothing for one second
    float speed = 1;
    // A float (or int) parameter that multiplies the speed; empty for none.
    std::string speedParameter;
    bool loop = true;
};

struct AnimatorTransition {
    static constexpr const char* kAnyState = "Any";
    std::string from;  // a state name or "Any"
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalized time of the source state
    float duration = 0;  // seconds of cross-fade
    float offset = 0;    // normalized time the target starts at
    // An "Any" transition into the state that is already playing fires only when this is set.
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    using ClipResolver = std::function<std::shared_ptr<AnimationClip>(const std::string&)>;

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;  // in priority order
    std::string defaultState;                     // empty: the first state

    int FindState(const std::string& stateName) const;
    const AnimatorParameter* FindParameter(const std::string& parameterName) const;
    // Index of the default state, -1 when there are no states.
    int DefaultStateIndex() const;
    // Throws std::runtime_error at the first inconsistency (unknown states or parameters,
    // conditions that do not fit their parameter's type, transitions that could never wait).
    void Validate() const;

    // Reads the controller format of docs/engine/anim.md, resolving clip names through `clips`.
    static std::shared_ptr<AnimatorController> LoadFromJson(const nlohmann::json& doc, const std::string& name,
                                                            const ClipResolver& clips);
    // Reads a file; the controller is named after the file without ".controller.json".
    static std::shared_ptr<AnimatorController> LoadFromFile(const std::filesystem::path& file, const ClipResolver& clips);
};

}  // namespace engine
