// A per-run engine service (physics world, input, tweens, web client, ...) with hooks into the
// phases of the frame. The runtime calls the hooks in the order services were installed.
#pragma once

namespace engine {

class Service {
public:
    virtual ~Service() = default;
    virtual void OnInput() {}
    // After the behaviours' FixedUpdate of one fixed step.
    virtual void OnFixedStep(float /*fixedDelta*/) {}
    // Before sequences resume: deliver completions of asynchronous work.
    virtual void OnPoll() {}
    virtual void OnTweens() {}
    // After LateUpdate, before rendering: the screen-control layout pass.
    virtual void OnLayout() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
};

}  // namespace engine
