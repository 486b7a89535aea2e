/*
 * The static calls find the player whose Awake ran last and hand its clip to Play. Play looks up
 * the audio source each time, and without one it logs a warning and drops the sound.
 */
#include "frontend/UIAudioPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

engine::RunStatic<engine::Ref<UIAudioPlayer>> UIAudioPlayer::s_instance;

void UIAudioPlayer::Awake() { s_instance = engine::Ref<UIAudioPlayer>(this); }

void UIAudioPlayer::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (auto* s = GetComponent<engine::AudioSource>())
        s->PlayOneShot(clip);
    else
        engine::Debug::LogWarning("UIAudioPlayer: no audio source");
}

void UIAudioPlayer::PlayPositive() {
    if (auto* p = Instance()) p->Play(p->PositiveSound);
}

void UIAudioPlayer::PlayNegative() {
    if (auto* p = Instance()) p->Play(p->NegativeSound);
}
