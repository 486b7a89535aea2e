// The menu music and the button click: plays on the audio source of its own object.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/RunStatic.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class MusicManager : public engine::Behaviour {
public:
    // The manager created last; null once it is destroyed.
    static MusicManager* instance() { return s_instance.Get().Get(); }

    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> btnClick_SFX;

    void Awake() override;
    void Start() override;
    void BtnClickSound();
    void MusicVolume(float val);

private:
    engine::AudioSource* Source();
    static engine::RunStatic<engine::Ref<MusicManager>> s_instance;
};
