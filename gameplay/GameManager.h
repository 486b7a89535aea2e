// The scene's current player and its camera, the global time scale and the eye-vision effect.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

namespace engine {
class Camera;
}

class Toturial;

class GameManager : public engine::Behaviour {
public:
    static constexpr float kEyeVisionSeconds = 3.0f;
    static GameManager* Instance() { return s_instance.Get().Get(); }

    engine::Ref<engine::Transform> player;
    // The active camera; its renderer index selects the look.
    engine::Ref<engine::Camera> Brain;
    bool isHit = false;
    // The tool tutorial that SceneHandler.CallTheToolToturial starts.
    engine::Ref<Toturial> toolTutorial;

    void Awake() override;
    void TimeScale(float t);
    // Switches the view to renderer `i`; three seconds of game time after this call the view
    // returns to renderer 0. A later call does not move an earlier call's return.
    void SetRenderer(int i);
    bool EyeVisionRunning() const;

private:
    engine::Sequence EndEyeVision();
    // The HUD's eye-vision button cannot be pressed while the effect runs.
    static void SetEyeVisionButton(bool interactable);
    std::vector<engine::SequenceHandle> eyeVision_;
    static engine::RunStatic<engine::Ref<GameManager>> s_instance;
};
