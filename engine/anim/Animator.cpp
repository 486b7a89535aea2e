/*
 * Plays an AnimatorController on a game object: each frame it moves the playing state forward,
 * looks for a transition to take, writes the blended pose to the bound transforms and then fires
 * the clip events that were passed. Restart builds the working data (parameter values, resolved
 * transitions, bindings) from the controller, and everything else indexes into that data, so it
 * must run again whenever the controller changes. current_ holds the playing state and next_ the
 * one being faded in, which counts only while inTransition_ is set. Misuse by name, such as an
 * unknown state or parameter, is logged once and otherwise ignored.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "engine/io/QuoteInput.h"

namespace engine {

namespace {
// More passes than this in one frame (a tiny looping clip after a long hitch) fire only the last.
constexpr int kMaxLoopsPerAdvance = 64;

const char* TypeWord(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "a float";
        case AnimatorParameterType::Int: return "an int";
        case AnimatorParameterType::Bool: return "a bool";
        case AnimatorParameterType::Trigger: return "a trigger";
    }
    return "a float";
}
}  // namespace

// FNV-1a over the bytes of the name, in unsigned arithmetic so that overflow wraps. InfoOf uses
// the same function for shortNameHash, so the two can be compared.
int Animator::StringToHash(const std::string& name) {
    std::uint32_t h = 2166136261u;
    // Reading the bytes as unsigned keeps those above 127 from being sign-extended, which would
    // give other hashes where char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// The key, not the message, decides what counts as a repeat. A missing parameter and one of the
// wrong type share the key "param:" plus the name, so only the first of the two is logged.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (warned_.insert(key).second) Debug::LogWarning("Animator on " + engine::QuoteInput(Name()) + ": " + message);
}

// ---------------------------------------------------------------- set-up

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
    controller_ = std::move(c);
    // Marks the current controller name as dealt with, so that EnsureController does not load it
    // over the controller just passed in. Changing the name later still triggers a load.
    resolvedName_ = controller;
    Restart();
}

// Loads the controller when its name differs from the one last tried, and tells whether there is
// one to play. Callers use it before touching controller_, so a name set at run time takes effect
// on the next call.
bool Animator::EnsureController() {
    if (!controller.empty() && controller != resolvedName_) {
        // Noted before the load, so a name that fails is not tried again every frame. The previous
        // controller, if there is one, goes on playing.
        resolvedName_ = controller;
        auto loaded = Resources::Load<AnimatorController>(controller);
        if (!loaded) {
            WarnOnce("controller:" + controller, "controller " + engine::QuoteInput(controller) + " not found or unreadable");
        } else {
            controller_ = std::move(loaded);
            Restart();
        }
    }
    return controller_ != nullptr;
}

void Animator::Awake() { EnsureController(); }

void Animator::OnEnable() {
    // Enabling restarts the controller, the way a tool that is taken out starts from its idle pose.
    if (EnsureController()) Restart();
}

// Runs in LateUpdate, so parameters set during this frame's Update calls already count for the
// transitions checked here.
void Animator::LateUpdate() {
    if (!EnsureController()) return;
    Advance(Time::deltaTime());
}

void Animator::Rebind() {
    if (EnsureController()) Restart();
}

// Goes back to the default state at time 0 with default parameters, and writes that pose at once.
// The tables must be rebuilt before ApplyPose, which reads the bindings. Without a controller the
// tables end up empty and current_ keeps its initial value.
void Animator::Restart() {
    ResetParameters();
    ResolveTransitions();
    BindTransforms();
    inTransition_ = false;
    transitionElapsed_ = transitionDuration_ = 0;
    next_ = {};
    current_ = {};
    if (controller_) current_.state = controller_->DefaultStateIndex();
    ApplyPose();
}

// Keeps params_ parallel to the controller's parameter list: entry i holds the live value of
// declaration i. ParamIndex and Param depend on this order.
void Animator::ResetParameters() {
    params_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters) {
        ParameterValue v;
        v.type = p.type;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        // A trigger shares the bool field but starts unset, whatever its default says.
        v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        params_.push_back(v);
    }
}

// Turns state names into indices once, so the check in each frame compares integers. From -1
// stands for any state, which is why an unknown source name has to be dropped here and not stored
// as -1.
void Animator::ResolveTransitions() {
    transitions_.clear();
    if (!controller_) return;
    for (const AnimatorTransition& t : controller_->transitions) {
        ResolvedTransition r;
        // Points into the controller's own list, so that list must not be resized until the
        // transitions are resolved again.
        r.source = &t;
        r.from = t.from == AnimatorTransition::kAnyState ? -1 : controller_->FindState(t.from);
        r.to = controller_->FindState(t.to);
        if ((r.from < 0 && t.from != AnimatorTransition::kAnyState) || r.to < 0) {
            WarnOnce("transition:" + t.from + ">" + t.to,
                     "transition " + engine::QuoteInput(t.from) + " -> " + engine::QuoteInput(t.to) + " names an unknown state and is skipped");
            continue;
        }
        transitions_.push_back(r);
    }
}

// Builds one binding for each path and property used by any state, and a table that gives the
// curve index for a state and binding, or -1 for none. If state 0 moves "Arm" and state 1 moves
// and turns it, there are two bindings, and state 0 has -1 for the rotation.
void Animator::BindTransforms() {
    std::vector<Binding> old = std::move(bindings_);
    bindings_.clear();
    curveOfBinding_.clear();
    if (!controller_) return;
    auto indexOf = [&](const std::string& path, CurveProperty prop) {
        for (std::size_t i = 0; i < bindings_.size(); ++i)
            if (bindings_[i].path == path && bindings_[i].property == prop) return static_cast<int>(i);
        Binding b;
        b.path = path;
        b.property = prop;
        // A missing child still gets a binding, with an empty target, so that indices stay valid;
        // ApplyPose skips it.
        Transform* t = path.empty() ? &GetTransform() : GetTransform().Find(path);
        if (!t) WarnOnce("path:" + path, "no child " + engine::QuoteInput(path) + " to animate");
        b.target = Ref<Transform>(t);
        // The pose before animation is what a state without a curve for it shows. A transform
        // bound before keeps the values it had then, so a rebind never takes in an animated pose.
        auto prev = std::find_if(old.begin(), old.end(), [&](const Binding& o) {
            return o.target && o.target.Get() == t && o.property == prop;
        });
        if (prev != old.end()) {
            b.defaultVector = prev->defaultVector;
            b.defaultRotation = prev->defaultRotation;
        } else if (t) {
            b.defaultVector = prop == CurveProperty::Scale ? t->LocalScale() : t->LocalPosition();
            b.defaultRotation = t->LocalRotation();
        }
        bindings_.push_back(std::move(b));
        return static_cast<int>(bindings_.size() - 1);
    };
    // Pairs are collected first, because the width of the table is known only after every state
    // has added its bindings.
    std::vector<std::vector<std::pair<int, int>>> perState(controller_->states.size());
    for (std::size_t s = 0; s < controller_->states.size(); ++s) {
        const auto& clip = controller_->states[s].clip;
        if (!clip) continue;
        for (std::size_t c = 0; c < clip->curves.size(); ++c)
            perState[s].emplace_back(indexOf(clip->curves[c].path, clip->curves[c].property), static_cast<int>(c));
    }
    curveOfBinding_.assign(controller_->states.size(), std::vector<int>(bindings_.size(), -1));
    for (std::size_t s = 0; s < perState.size(); ++s)
        for (auto [binding, curve] : perState[s]) curveOfBinding_[s][static_cast<std::size_t>(binding)] = curve;
}

// ---------------------------------------------------------------- parameters

int Animator::ParamIndex(const std::string& name, AnimatorParameterType wanted, bool forWrite) const {
    const AnimatorParameter* decl = controller_ ? controller_->FindParameter(name) : nullptr;
    if (!decl || params_.size() != controller_->parameters.size()) {
        WarnOnce("param:" + name, "parameter " + engine::QuoteInput(name) + " does not exist");
        return -1;
    }
    // The declaration lies inside the parameters array, so its distance from the start is the
    // index, and the same index fits params_.
    const auto index = static_cast<int>(decl - controller_->parameters.data());
    const AnimatorParameterType type = params_[static_cast<std::size_t>(index)].type;
    // GetBool may look at a trigger to see if it is pending, but SetBool may not write one.
    const bool readsTrigger = !forWrite && wanted == AnimatorParameterType::Bool && type == AnimatorParameterType::Trigger;
    if (type != wanted && !readsTrigger) {
        WarnOnce("param:" + name, "parameter " + engine::QuoteInput(name) + " is not " + TypeWord(wanted));
        return -1;
    }
    return index;
}

// The silent lookup, without a type check or warning, for callers that handle a missing parameter
// themselves.
const Animator::ParameterValue* Animator::Param(const std::string& name) const {
    const AnimatorParameter* decl = controller_ ? controller_->FindParameter(name) : nullptr;
    if (!decl || params_.size() != controller_->parameters.size()) return nullptr;
    return &params_[static_cast<std::size_t>(decl - controller_->parameters.data())];
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int i = ParamIndex(name, AnimatorParameterType::Float, true); i >= 0) params_[static_cast<std::size_t>(i)].f = value;
}
// A missing or mistyped parameter reads as 0; the getters for int and bool likewise give 0 and
// false.
float Animator::GetFloat(const std::string& name) const {
    int i = ParamIndex(name, AnimatorParameterType::Float, false);
    return i >= 0 ? params_[static_cast<std::size_t>(i)].f : 0.0f;
}
void Animator::SetInt(const std::string& name, int value) {
    if (int i = ParamIndex(name, AnimatorParameterType::Int, true); i >= 0) params_[static_cast<std::size_t>(i)].i = value;
}
int Animator::GetInt(const std::string& name) const {
    int i = ParamIndex(name, AnimatorParameterType::Int, false);
    return i >= 0 ? params_[static_cast<std::size_t>(i)].i : 0;
}
void Animator::SetBool(const std::string& name, bool value) {
    if (int i = ParamIndex(name, AnimatorParameterType::Bool, true); i >= 0) params_[static_cast<std::size_t>(i)].b = value;
}
bool Animator::GetBool(const std::string& name) const {
    int i = ParamIndex(name, AnimatorParameterType::Bool, false);
    return i >= 0 && params_[static_cast<std::size_t>(i)].b;
}
// The trigger stays set until a transition that tests it is taken, or until ResetTrigger or a
// restart clears it.
void Animator::SetTrigger(const std::string& name) {
    if (int i = ParamIndex(name, AnimatorParameterType::Trigger, true); i >= 0) params_[static_cast<std::size_t>(i)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    if (int i = ParamIndex(name, AnimatorParameterType::Trigger, true); i >= 0) params_[static_cast<std::size_t>(i)].b = false;
}

// ---------------------------------------------------------------- playback control

int Animator::StateToPlay(const std::string& stateName, int layer) {
    if (layer > 0) {
        WarnOnce("layer:" + std::to_string(layer), "has only layer 0");
        return -1;
    }
    if (!EnsureController()) return -1;
    const int s = controller_->FindState(stateName);
    if (s < 0) WarnOnce("state:" + stateName, "state " + engine::QuoteInput(stateName) + " could not be found");
    return s;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    const int s = StateToPlay(stateName, layer);
    if (s < 0) return;
    inTransition_ = false;
    // The start is given in passes: 0.5 on a 2 s clip starts at 1 s. Values above 1 are kept, and
    // negative ones start at 0.
    const double start = std::max(0.0f, normalizedTime) * CycleLength(s);
    // With time and lastTime equal, events before the start point are not fired by jumping over
    // them.
    current_ = {s, start, start};
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float seconds, int layer, float fixedTimeOffset) {
    const int s = StateToPlay(stateName, layer);
    if (s < 0) return;
    // A fade that is interrupted continues from whichever of its two states dominates.
    if (inTransition_) {
        // A 0.5 s fade broken off after 0.3 s has weight 0.6, so the new fade starts from the
        // incoming state; after 0.2 s it would start from the outgoing one.
        if (TransitionWeight() >= 0.5f) current_ = next_;
        inTransition_ = false;
    }
    StartTransition(s, std::max(0.0f, seconds), std::max(0.0f, fixedTimeOffset));
}

// A duration of zero switches at once. Otherwise the target waits in next_ and both states play
// side by side until Advance finds the fade complete. The start is in seconds of clip time, not in
// passes.
void Animator::StartTransition(int target, float duration, float startSeconds) {
    Playback p{target, startSeconds, startSeconds};
    if (duration <= 0) {
        current_ = p;
        inTransition_ = false;
        return;
    }
    next_ = p;
    inTransition_ = true;
    transitionElapsed_ = 0;
    transitionDuration_ = duration;
}

float Animator::TransitionWeight() const {
    if (!inTransition_) return 0;
    if (transitionDuration_ <= 0) return 1;
    return math::Clamp01(transitionElapsed_ / transitionDuration_);
}

// ---------------------------------------------------------------- state queries

float Animator::CycleLength(int state) const {
    const auto& clip = controller_->states[static_cast<std::size_t>(state)].clip;
    // A state without a clip, or with a single pose, counts one second per pass.
    return clip && clip->length > 0 ? clip->length : 1.0f;
}

float Animator::StateSpeed(int state) const {
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(state)];
    float v = s.speed * speed;
    if (!s.speedParameter.empty()) {
        const ParameterValue* p = Param(s.speedParameter);
        if (p && p->type == AnimatorParameterType::Float) v *= p->f;
        else if (p && p->type == AnimatorParameterType::Int) v *= static_cast<float>(p->i);
    }
    // Playing backwards is not supported: a negative speed holds the pose.
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

AnimatorStateInfo Animator::InfoOf(const Playback& p) const {
    AnimatorStateInfo info;
    if (!controller_ || p.state < 0) return info;
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(p.state)];
    const float cycle = CycleLength(p.state);
    const float v = StateSpeed(p.state);
    info.name = s.name;
    info.shortNameHash = StringToHash(s.name);
    // Time is not wrapped for looping states, so the whole part counts the passes: 5 s into a 2 s
    // clip is 2.5.
    info.normalizedTime = static_cast<float>(p.time / cycle);
    info.speed = v;
    // The length is how long a pass really takes: a 2 s clip at speed 0.5 reports 4 s. At speed 0
    // the plain clip length is given, to avoid dividing by zero.
    info.length = v > 0 ? cycle / v : cycle;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) return {};
    return InfoOf(current_);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer != 0 || !inTransition_) return {};
    return InfoOf(next_);
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && inTransition_; }

bool Animator::HasState(int layer, const std::string& stateName) const {
    return layer == 0 && controller_ && controller_->FindState(stateName) >= 0;
}

// ---------------------------------------------------------------- advancing

void Animator::AdvancePlayback(Playback& p, float seconds, std::vector<PendingEvent>& events) {
    p.lastTime = p.time;
    const double a = p.time;
    const double b = a + static_cast<double>(seconds) * StateSpeed(p.state);
    p.time = b;
    const AnimatorState& s = controller_->states[static_cast<std::size_t>(p.state)];
    if (!s.clip || b <= a || s.clip->Events().empty()) return;
    const auto& list = s.clip->Events();
    const double length = s.clip->length;
    // Each event fires once for every pass of playback over its time: [a, b) per frame.
    if (s.loop && length > 0) {
        // With a 1 s clip and a frame from 0.9 to 1.2, passes 0 and 1 are tried. An event at 0.1
        // gives 0.1 and 1.1, and only 1.1 lies in the frame.
        auto first = static_cast<long long>(std::floor(a / length));
        const auto last = static_cast<long long>(std::floor(b / length));
        // Limits the work after a long frame: if it spans passes 0 to 200, the search starts at
        // pass 136.
        first = std::max(first, last - kMaxLoopsPerAdvance);
        for (long long k = first; k <= last; ++k)
            for (const AnimationEvent& e : list) {
                const double t = e.time + static_cast<double>(k) * length;
                if (t >= a && t < b && ForMe(e)) events.push_back({e.operation, e.argument});
            }
    } else {
        // Playback that reaches the end of a one-pass clip includes the end itself, so that an
        // event there fires even when an exit-time transition leaves the state in that frame.
        for (const AnimationEvent& e : list) {
            // An end event needs b to reach the length, not to go beyond it, and a < length keeps
            // it from firing again while the last pose is held.
            const bool atEnd = length > 0 && e.time >= length;
            if ((atEnd ? (a < length && b >= length) : (e.time >= a && e.time < b)) && ForMe(e))
                events.push_back({e.operation, e.argument});
        }
    }
}

// Without looping, or from exit time 1 up, the test stays true once the point is passed, so the
// transition can wait for its conditions. Below 1 on a loop it is true only in the frame that
// crosses the point.
bool Animator::ExitTimeReached(const Playback& p, const AnimatorTransition& t) const {
    const double cycle = CycleLength(p.state);
    const double before = p.lastTime / cycle, now = p.time / cycle;
    const bool loops = controller_->states[static_cast<std::size_t>(p.state)].loop;
    if (!loops || t.exitTime >= 1.0f) return now >= t.exitTime;
    // Below 1 on a looping state the exit point comes round on every pass.
    return std::floor(before - t.exitTime) < std::floor(now - t.exitTime);
}

// All conditions must hold, so a transition without conditions passes. One that names an unknown
// parameter blocks its transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue* p = Param(c.parameter);
        if (!p) {
            WarnOnce("param:" + c.parameter, "parameter " + engine::QuoteInput(c.parameter) + " does not exist");
            return false;
        }
        const float number = p->type == AnimatorParameterType::Int ? static_cast<float>(p->i) : p->f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::TriggerSet: ok = p->type == AnimatorParameterType::Trigger && p->b; break;
            case ConditionMode::Equals:
            case ConditionMode::NotEquals: {
                // A bool is compared with whether the value is non-zero. For an int the value is
                // rounded first, so 2.6 is compared as 3.
                bool eq = p->type == AnimatorParameterType::Bool ? p->b == (c.value != 0)
                                                                 : p->i == static_cast<int>(std::lround(c.value));
                ok = (c.mode == ConditionMode::Equals) == eq;
                break;
            }
            case ConditionMode::Greater: ok = number > c.value; break;
            case ConditionMode::Less: ok = number < c.value; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only once a transition is chosen, so a trigger tested by a transition that fails on
// another condition stays pending.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (c.mode == ConditionMode::TriggerSet)
            if (int i = ParamIndex(c.parameter, AnimatorParameterType::Trigger, true); i >= 0)
                params_[static_cast<std::size_t>(i)].b = false;
}

// Takes the first transition that qualifies and stops, so at most one starts per call.
void Animator::CheckTransitions() {
    // Transitions from any state come first, then those of the current state, each in order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const ResolvedTransition& r : transitions_) {
            if (pass == 0 ? r.from != -1 : r.from != current_.state) continue;
            const AnimatorTransition& t = *r.source;
            // Without this an any-state transition whose conditions keep holding would restart its
            // own target again and again.
            if (r.from == -1 && r.to == current_.state && !t.canTransitionToSelf) continue;
            if (t.hasExitTime && !ExitTimeReached(current_, t)) continue;
            if (!ConditionsHold(t)) continue;
            ConsumeTriggers(t);
            // The offset is a fraction of the target's pass, turned into seconds here: 0.25 on a 2
            // s clip starts at 0.5 s.
            StartTransition(r.to, t.duration, std::max(0.0f, t.offset) * CycleLength(r.to));
            return;
        }
    }
}

// One step of playback; does nothing without a controller or a valid state. Events of the outgoing
// state are collected before those of the incoming one and are fired in that order.
void Animator::Advance(float seconds) {
    if (!controller_ || current_.state < 0) return;
    // A bad time step counts as 0, so a NaN cannot get into the playback times, but transitions
    // are still checked and the pose is still written.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    std::vector<PendingEvent> events;
    AdvancePlayback(current_, seconds, events);
    if (inTransition_) {
        AdvancePlayback(next_, seconds, events);
        transitionElapsed_ += seconds;
        if (transitionElapsed_ >= transitionDuration_) {
            // The incoming state was already moved forward above, so it takes over at its own time
            // without a jump.
            current_ = next_;
            inTransition_ = false;
        }
    }
    // No transition is looked for during a fade. In the frame that ends one, the new state's
    // transitions are checked at once.
    if (!inTransition_) CheckTransitions();
    ApplyPose();
    // Fired last, so that operations see this frame's pose and may call Play without disturbing
    // the step above.
    FireEvents(events);
}

// Samples the playing state, and the incoming one during a fade, for each binding and writes the
// result to its transform. Every bound property is written on each call, so changes made to it
// elsewhere are overwritten.
void Animator::ApplyPose() {
    if (!controller_ || current_.state < 0 || bindings_.empty()) return;
    auto clipTime = [&](const Playback& p, const AnimationClip& clip) {
        const double length = clip.length;
        if (length <= 0) return 0.0f;
        const bool loops = controller_->states[static_cast<std::size_t>(p.state)].loop;
        // At 2.5 s in a 1 s clip, a looping state samples 0.5 s and a one-pass state holds the
        // pose at 1 s.
        return static_cast<float>(loops ? std::fmod(p.time, length) : std::min(p.time, length));
    };
    // A state without a curve for a bound property shows the pose from before animation.
    auto curveFor = [&](const Playback& p, std::size_t b) -> std::pair<const TransformCurve*, float> {
        if (static_cast<std::size_t>(p.state) >= curveOfBinding_.size()) return {nullptr, 0.0f};
        const auto& clip = controller_->states[static_cast<std::size_t>(p.state)].clip;
        const int c = curveOfBinding_[static_cast<std::size_t>(p.state)][b];
        // A clip is shared and its curve list is public, so the stored index is checked against
        // the present size.
        if (!clip || c < 0 || static_cast<std::size_t>(c) >= clip->curves.size()) return {nullptr, 0.0f};
        return {&clip->curves[static_cast<std::size_t>(c)], clipTime(p, *clip)};
    };
    auto vectorAt = [&](const Playback& p, std::size_t b) {
        auto [curve, time] = curveFor(p, b);
        return curve ? curve->Evaluate(time) : bindings_[b].defaultVector;
    };
    auto rotationAt = [&](const Playback& p, std::size_t b) {
        auto [curve, time] = curveFor(p, b);
        return curve ? math::Euler(curve->Evaluate(time)) : bindings_[b].defaultRotation;
    };
    const float w = TransitionWeight();
    for (std::size_t b = 0; b < bindings_.size(); ++b) {
        Transform* t = bindings_[b].target.Get();
        if (!t) continue;
        switch (bindings_[b].property) {
            case CurveProperty::Rotation: {
                Quaternion q = rotationAt(current_, b);
                // Each side is turned from Euler angles into a quaternion before blending, so a
                // fade takes the turn between two orientations and does not mix their angles.
                if (inTransition_) q = glm::slerp(q, rotationAt(next_, b), w);
                t->SetLocalRotation(q);
                break;
            }
            case CurveProperty::Position:
            case CurveProperty::Scale: {
                Vector3 v = vectorAt(current_, b);
                if (inTransition_) v = glm::mix(v, vectorAt(next_, b), w);
                if (bindings_[b].property == CurveProperty::Position)
                    t->SetLocalPosition(v);
                else
                    t->SetLocalScale(v);
                break;
            }
        }
    }
}

// The clip may be playing on several objects, so events added for one of them are filtered out on
// the others while they are collected.
bool Animator::ForMe(const AnimationEvent& e) const {
    return e.receiver == 0 || e.receiver == GetGameObject().GetInstanceID();
}

// Offers each event to every living component of the object, not just to the first that knows the
// operation, and warns once if none handled it.
void Animator::FireEvents(const std::vector<PendingEvent>& events) {
    auto& registry = ComponentRegistry::Global();
    for (const PendingEvent& e : events) {
        // An operation may destroy this animator, so this is asked again before each event.
        if (!IsAlive()) return;
        bool handled = false;
        for (Component* c : GetGameObject().Components()) {
            if (!c->IsAlive()) continue;
            try {
                if (registry.InvokeOperation(*c, e.operation, Argument{e.argument})) handled = true;
            } catch (const std::exception& ex) {
                // A failing operation still counts as handled, so the missing receiver warning is
                // not added to the error. The other components and later events still get their
                // turn.
                handled = true;
                Debug::LogError("Animator on " + engine::QuoteInput(Name()) + ": clip event " + engine::QuoteInput(e.operation) + " failed: " + ex.what());
            }
        }
        if (!handled) WarnOnce("event:" + e.operation, "no receiver for clip event " + engine::QuoteInput(e.operation));
    }
}

}  // namespace engine
