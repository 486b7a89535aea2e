// The ad layer's loading screen: loads a scene behind a tap-to-continue step. The continue control
// appears 3 s plus the longer of the load and the minimum wait after the call; the scene comes in
// when the player taps it (or by itself 5 s later, for the load before gameplay).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"
#include "engine/scene/AsyncOperation.h"

namespace engine {
class CanvasGroup;
}

class VexLoading : public engine::Behaviour {
public:
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kAutoContinueSeconds = 5.0f;
    static constexpr float kFadeDelay = 1.0f;
    static constexpr float kFadeSeconds = 0.65f;
    static constexpr float kReadyProgress = 0.9f;

    static VexLoading* Instance() { return s_instance.Get().Get(); }

    bool IsPersistent = false;
    float Delay = 0;
    engine::Ref<engine::CanvasGroup> Loading;
    engine::Ref<engine::GameObject> ClickForContinue;
    engine::Ref<engine::GameObject> LoadingTxt, ClickForContinueTxt;
    bool IsCalled = false;
    bool autoClick = false;
    float TempDelay = 0;

    void Awake() override;
    void OnDisable() override;
    // Loads `name` behind the continue step, waiting for the player.
    void SplashLoad(std::string name);
    // The same, continuing by itself 5 s after the continue control is shown; a `customDelay` of
    // 0 uses Delay.
    void BeforeGameplayLoadScene(std::string name, float customDelay);
    void DefaultLoadScene(std::string name);
    // The continue control's handler: lets the scene in once, however often it is reached.
    void TurnOfClicktoContinue();
    // A call while a load is under way is ignored (logged).
    bool IsLoading() const { return load_.IsRunning() || (op_ && !op_->isDone); }

private:
    void Begin(const std::string& name);
    engine::Sequence WaitAndContinue(std::string name);
    engine::Sequence PlainLoad(std::string name);
    void ShowLoading(bool shown);
    std::shared_ptr<engine::AsyncOperation> op_;
    engine::SequenceHandle load_;
    bool awaitingContinue_ = false;
    static engine::RunStatic<engine::Ref<VexLoading>> s_instance;
};
