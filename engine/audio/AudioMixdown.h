// Turns the mixer's voice list into stereo samples: a cursor of its own per voice, linear
// resampling from each clip's rate at the voice's pitch, volume, looping, and the sum clamped to
// [-1, 1]. Plain code with no device, so the desktop output and the tests run the same mixing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class AudioMixdown {
public:
    static constexpr int kChannels = 2;
    // A change of volume is spread over this many output frames, so it does not click.
    static constexpr int kGainRampFrames = 128;

    // `frequency`: output frames per second; throws std::invalid_argument unless positive.
    explicit AudioMixdown(int frequency);

    int frequency() const { return frequency_; }

    // Brings the cursors in line with the mixer's list. A new id starts at its submitted position;
    // an id that is missing has stopped and is dropped. `heardFrames`: output frames the listener
    // has heard since the previous update (the device's progress, which runs on real time as the
    // mixer does). A submitted position further than `toleranceSeconds` (real time, scaled by the
    // pitch) from where the voice would be after those frames was set by game code (a seek, or the
    // device starved) and the jump is taken over, so the voice keeps its lead over what is heard.
    void Update(const std::vector<VoiceState>& voices, std::int64_t heardFrames, double toleranceSeconds);

    // Replaces `out` (interleaved left, right; its size a multiple of 2) with the next frames of
    // every voice and moves the cursors on. Paused voices stay silent and where they are.
    void Mix(std::span<float> out);
    std::vector<float> Mix(int frames);

    std::size_t VoiceCount() const { return voices_.size(); }
    // Where voice `id` will go on from, in seconds of its clip; -1 when there is no such voice.
    double CursorOf(int id) const;

private:
    struct Voice {
        int id = 0;
        std::shared_ptr<const AudioClip> clip;
        double cursor = 0;         // clip frames; past the end for a finished voice that is not looping
        double lastSubmitted = 0;  // clip frames, as the mixer last said
        float gain = 0;            // applied now; ramps to targetGain
        float targetGain = 0;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
    };
    void MixVoice(Voice& v, std::span<float> out) const;

    int frequency_;
    std::vector<Voice> voices_;
};

}  // namespace engine
