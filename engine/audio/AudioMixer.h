// The per-run audio state: every voice that plays (a source's clip or a one-shot), advanced by
// real frame time x pitch at the start of each frame, the listener-wide pause and volume, a log of
// started clips, and the output back end it feeds at the end of each frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Service.h"

namespace engine {

class AudioClip;
class AudioSource;
class Runtime;

// One clip start, as the log keeps it.
struct PlayedClip {
    std::string clip;
    float pitch = 1;
    float volume = 1;  // source volume x one-shot scale
    bool oneShot = false;
    std::string sourceName;
    Ref<GameObject> source;
    int frame = 0;
};

class AudioMixer : public Service {
public:
    explicit AudioMixer(Runtime& runtime);
    ~AudioMixer() override;

    // Starts a voice for `source`: its main clip (replacing the one it had) or a one-shot.
    void Start(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot, double position = 0);
    void StopAll(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    // True while any voice of the source exists and is not paused by the source itself.
    bool IsPlaying(const AudioSource& source) const;
    // Position of the source's main voice in seconds, -1 when it has none.
    double MainPosition(const AudioSource& source) const;
    void SetMainPosition(const AudioSource& source, double seconds);

    // Freezes every voice (except those of sources that ignore it); new voices start frozen.
    void SetPause(bool paused) { paused_ = paused; }
    bool Paused() const { return paused_; }
    void SetVolume(float volume);
    float Volume() const { return volume_; }

    // Started clips, oldest first; the oldest half is dropped once it reaches kMaxPlayedClips.
    static constexpr std::size_t kMaxPlayedClips = 4096;
    const std::vector<PlayedClip>& PlayedClips() const { return played_; }
    void ClearPlayedClips() { played_.clear(); }

    std::vector<VoiceState> Voices() const;
    std::size_t VoiceCount() const { return voices_.size(); }

    void SetOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& Output() { return *output_; }

    void OnInput() override;
    void OnEndOfFrame() override;

private:
    struct Voice {
        int id = 0;
        Ref<AudioSource> source;
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        float volumeScale = 1;
        bool oneShot = false;
        bool paused = false;
    };
    bool Frozen(const Voice& v) const;
    VoiceState StateOf(const Voice& v) const;

    Runtime& runtime_;
    std::vector<Voice> voices_;
    std::vector<PlayedClip> played_;
    std::unique_ptr<AudioOutput> output_;
    int nextId_ = 1;
    bool paused_ = false;
    float volume_ = 1;
};

}  // namespace engine
