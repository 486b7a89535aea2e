/*
 * Plays the click and sets the volume on one audio source, which Source looks up again while the
 * cached reference is empty. Each Awake makes its manager the shared instance.
 */
#include "frontend/MusicManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

engine::RunStatic<engine::Ref<MusicManager>> MusicManager::s_instance;

void MusicManager::Awake() { s_instance = engine::Ref<MusicManager>(this); }

void MusicManager::Start() { audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>()); }

engine::AudioSource* MusicManager::Source() {
    // Also before the first frame (a volume set while the scene loads).
    if (!audioSource) audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
    return audioSource.Get();
}

void MusicManager::BtnClickSound() {
    if (auto* s = Source())
        s->PlayOneShot(btnClick_SFX);
    else
        engine::Debug::LogWarning("BtnClickSound: no audio source");
}

void MusicManager::MusicVolume(float val) {
    // NaN would pass through clamp unchanged, so any value that isn't finite becomes 0; 1.5
    // becomes 1.
    if (auto* s = Source()) s->volume = std::isfinite(val) ? std::clamp(val, 0.0f, 1.0f) : 0.0f;
}
