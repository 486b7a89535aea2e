/*
 * Picks a clip at random and plays it at a random pitch, staying silent when the list is empty or
 * the clip or audio source is missing.
 */
#include "player/RandomPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void RandomPlayer::Awake() { source_ = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>()); }

engine::AudioSource* RandomPlayer::Source() {
    // Looks again when Awake has not run yet or found no source.
    if (!source_) source_ = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    return source_.Get();
}

void RandomPlayer::PlayRandom() {
    if (Clips.empty()) return;
    // The index is used unchecked, so this relies on Range excluding its upper bound.
    const int index = engine::Random::Range(0, static_cast<int>(Clips.size()));
    PlayClip(Clips[static_cast<std::size_t>(index)], PitchMin, PitchMax);
}

void RandomPlayer::PlayClip(const std::shared_ptr<engine::AudioClip>& clip, float pitchMin, float pitchMax) {
    engine::AudioSource* source = Source();
    if (!source || !clip) return;
    source->pitch = engine::Random::Range(pitchMin, pitchMax);
    source->PlayOneShot(clip);
}
