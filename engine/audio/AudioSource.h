// Plays audio clips on its object: one main clip (play, pause, stop, loop, seek) and any number of
// one-shots on top. Playback itself lives in the runtime's audio mixer.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    // Playback rate: 2 plays twice as fast (and an octave higher); 0 holds. Below 0 counts as 0.
    float pitch = 1;
    bool loop = false;
    // Starts `clip` each time the source is enabled.
    bool playOnAwake = true;
    // Plays on, silently.
    bool mute = false;
    // Keeps playing while the listener-wide pause holds (interface sounds of a pause menu).
    bool ignoreListenerPause = false;

    // Starts `clip` from the beginning (or from the time set while stopped); a missing clip plays
    // nothing. Refused with a warning while the source is disabled or its object inactive.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    // True while the main clip or a one-shot plays (also while the listener-wide pause holds).
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool CanPlay(const char* what) const;
    float pendingTime_ = 0;
};

}  // namespace engine
