// Plays an animator controller on its object: parameters, states with clips, transitions and
// cross-fades, clip events. It advances in LateUpdate with game time, after every Update of the
// frame, so parameters set in any Update take effect in the same frame.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

struct AnimatorStateInfo {
    std::string name;
    int shortNameHash = 0;
    // Seconds played divided by the clip length; keeps growing past 1 (and through loops).
    float normalizedTime = 0;
    // Seconds one pass takes at the current speed.
    float length = 0;
    float speed = 0;
    bool loop = false;
    bool IsName(const std::string& stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Behaviour {
public:
    // Name of an animator controller resource (content/resources/NAME.controller.json).
    std::string controller;
    // Multiplies the speed of every state.
    float speed = 1;

    // Replaces the controller (made in code or loaded) and restarts in its default state.
    void SetController(std::shared_ptr<AnimatorController> c);
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }

    // Unknown names (and values of the wrong type) are ignored with a warning, once per name.
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetInt(const std::string& name, int value);
    int GetInt(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    // Triggers read true while set.
    bool GetBool(const std::string& name) const;
    // A trigger stays set until a transition that tests it fires (or it is reset).
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // Switches at once, without a cross-fade; layer -1 and 0 are the only layer.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    // Cross-fades from what plays now into the state over `seconds`.
    void CrossFadeInFixedTime(const std::string& stateName, float seconds, int layer = -1, float fixedTimeOffset = 0);
    // Parameters back to their defaults, triggers cleared, the default state from time 0, and the
    // animated transforms looked up again.
    void Rebind();

    // The state that plays (the source while a cross-fade runs); layers other than 0 read empty.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The target of the running cross-fade, empty when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, const std::string& stateName) const;

    // Advances by `seconds` of animation time: plays, fires clip events, takes transitions and
    // writes the pose. LateUpdate calls it with the frame's game delta time.
    void Advance(float seconds);

    static int StringToHash(const std::string& name);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Playback {
        int state = -1;
        double time = 0;      // seconds played, not wrapped
        double lastTime = 0;  // before this frame's advance
    };
    struct ParameterValue {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Binding {
        std::string path;
        CurveProperty property = CurveProperty::Position;
        Ref<Transform> target;
        Vector3 defaultVector{0, 0, 0};
        Quaternion defaultRotation{1, 0, 0, 0};
    };
    struct ResolvedTransition {
        const AnimatorTransition* source = nullptr;
        int from = -1;  // -1: any state
        int to = -1;
    };
    struct PendingEvent {
        std::string operation;
        int argument = 0;
    };

    bool EnsureController();
    // The state to start for Play and cross-fades; -1 (warned once) when there is none.
    int StateToPlay(const std::string& stateName, int layer);
    void Restart();
    void ResetParameters();
    void ResolveTransitions();
    void BindTransforms();
    // Index into params_ of a parameter of that type, or -1 (warned once).
    int ParamIndex(const std::string& name, AnimatorParameterType wanted, bool forWrite) const;
    const ParameterValue* Param(const std::string& name) const;
    void WarnOnce(const std::string& key, const std::string& message) const;

    float CycleLength(int state) const;
    float StateSpeed(int state) const;
    void AdvancePlayback(Playback& p, float seconds, std::vector<PendingEvent>& events);
    bool ExitTimeReached(const Playback& p, const AnimatorTransition& t) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void CheckTransitions();
    void StartTransition(int target, float duration, float startSeconds);
    AnimatorStateInfo InfoOf(const Playback& p) const;
    void ApplyPose();
    void FireEvents(const std::vector<PendingEvent>& events);
    // An event added for one object only fires on that object's animator.
    bool ForMe(const AnimationEvent& e) const;
    float TransitionWeight() const;

    std::shared_ptr<AnimatorController> controller_;
    std::string resolvedName_;
    std::vector<ParameterValue> params_;  // parallel to controller_->parameters
    std::vector<ResolvedTransition> transitions_;
    std::vector<Binding> bindings_;
    // Per state: for each binding, the index of the curve of the state's clip, or -1.
    std::vector<std::vector<int>> curveOfBinding_;
    Playback current_;
    Playback next_;
    bool inTransition_ = false;
    float transitionElapsed_ = 0;
    float transitionDuration_ = 0;
    mutable std::set<std::string> warned_;
};

}  // namespace engine
