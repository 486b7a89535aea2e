// The scene's current player and its camera, the global time scale and the eye-vision effect.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

namespace engine {
class Camera;
}

class GameManager : public engine::Behaviour {
public:
    static constexpr float kEyeVisionSeconds = 3.0f;
    static GameManager* Instance() { return s_instance.Get().Get(); }

    engine::Ref<engine::Transform> player;
    // The active camera; its renderer index selects the look.
    engine::Ref<engine::Camera> Brain;
    bool isHit = false;

    void Awake() override;
    void TimeScale(float t);
    // Switches the view to renderer `i` for three seconds of game time, then back to 0.
    void SetRenderer(int i);
    bool EyeVisionRunning() const { return eyeVision_.IsRunning(); }

private:
    engine::Sequence EndEyeVision();
    engine::SequenceHandle eyeVision_;
    static engine::RunStatic<engine::Ref<GameManager>> s_instance;
};
