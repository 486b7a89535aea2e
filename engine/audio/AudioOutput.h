// Where the mixer's voices become sound. The mixer owns what plays and where each voice is; once
// per frame it hands an output every voice with its position, and the output renders them (the
// desktop output resamples and mixes on its audio thread; headless stays silent).
#pragma once

#include <memory>
#include <vector>

namespace engine {

class AudioClip;

struct VoiceState {
    int id = 0;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // seconds into the clip
    float volume = 1;     // source volume x one-shot scale x listener volume; 0 when muted
    float pitch = 1;
    bool loop = false;
    bool paused = false;  // by its source or by the listener-wide pause
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Every live voice after the frame's changes. An id that is missing has stopped; a position
    // that differs from where the output's own playback has got to was set by game code (seek or
    // restart) and is taken over.
    virtual void Submit(const std::vector<VoiceState>& voices) = 0;
};

}  // namespace engine
