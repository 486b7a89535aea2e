// The headless output: plays nothing and keeps the last voice list it was given, so tests and the
// trace can see what a speaker would be playing.
#pragma once

#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

class SilentAudioOutput : public AudioOutput {
public:
    void Submit(const std::vector<VoiceState>& voices) override;
    const std::vector<VoiceState>& LastSubmitted() const { return last_; }
    int SubmitCount() const { return submits_; }

private:
    std::vector<VoiceState> last_;
    int submits_ = 0;
};

}  // namespace engine
