// Plays one of a set of clips, or a given clip, on its object's audio source with a random pitch.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {
class AudioSource;
}

class RandomPlayer : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> Clips;
    float PitchMin = 1;
    float PitchMax = 1;

    void Awake() override;
    void PlayRandom();
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, float pitchMin, float pitchMax);

private:
    engine::AudioSource* Source();
    engine::Ref<engine::AudioSource> source_;
};
