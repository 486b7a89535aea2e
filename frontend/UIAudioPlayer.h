// The positive and negative interface sounds, played on the audio source of its own object.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

namespace engine {
class AudioClip;
}

class UIAudioPlayer : public engine::Behaviour {
public:
    // The player created last; null once it is destroyed.
    static UIAudioPlayer* Instance() { return s_instance.Get().Get(); }

    std::shared_ptr<engine::AudioClip> PositiveSound, NegativeSound;

    void Awake() override;
    // Nothing without a live player.
    static void PlayPositive();
    static void PlayNegative();

private:
    void Play(const std::shared_ptr<engine::AudioClip>& clip);
    static engine::RunStatic<engine::Ref<UIAudioPlayer>> s_instance;
};
