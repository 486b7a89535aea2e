// A component with an enabled flag and the lifecycle callbacks the frame loop delivers; it owns the
// timed sequences and delayed calls it starts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PointerEventData.h"
#include "engine/sequence/Sequence.h"

namespace engine {

class Collider;
struct ControllerColliderHit;

namespace detail {
// Set by the empty default per-frame callbacks; the frame loop reads it right after each call.
inline bool g_defaultCallbackRan = false;
}  // namespace detail

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame loop stops calling a per-frame callback that was not overridden once the empty
    // default has run (an override must not call these base versions).
    virtual void Update() { detail::g_defaultCallbackRan = true; }
    virtual void LateUpdate() { detail::g_defaultCallbackRan = true; }
    virtual void FixedUpdate() { detail::g_defaultCallbackRan = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}

    // Runs the sequence now up to its first wait. Refused (empty handle, error logged) while the
    // object is inactive. The sequence stops when this behaviour is destroyed or deactivated.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle& handle);
    void StopAllSequences();

    // Calls the registered operation `name` (no argument) after `delay` seconds of game time.
    void Invoke(const std::string& name, float delay);
    void InvokeRepeating(const std::string& name, float delay, float rate);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Frame-loop bookkeeping; not for game code.
    enum Phase { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2, kPhaseCount = 3 };
    struct LoopState {
        bool awoken = false;
        bool started = false;
        bool startQueued = false;
        bool enableDelivered = false;
        int liveSlot = -1;
        int phaseSlot[kPhaseCount] = {-1, -1, -1};
        bool skip[kPhaseCount] = {false, false, false};
    };
    LoopState& Loop() { return loop_; }
    // The end of a behaviour's life: OnDisable if it was enabled, OnDestroy if it was awoken, each
    // once and guarded. False as soon as a callback freed the object `watched` belongs to.
    bool DeliverEndCallbacks(const detail::ObjectControl& watched);
    // Sequence handles this behaviour keeps for stopping: its running sequences and finished ones
    // not yet swept (at most about twice the running ones, plus a few).
    std::size_t KeptSequenceHandles() const { return sequences_.size(); }

private:
    bool enabled_ = true;
    LoopState loop_;
    static constexpr std::size_t kFirstSequenceSweep = 16;
    std::vector<std::weak_ptr<detail::SequenceState>> sequences_;
    std::size_t sequenceSweepAt_ = kFirstSequenceSweep;
};

}  // namespace engine
