/*
 * Each submit replaces the kept voice list and counts the call.
 */
#include "engine/audio/SilentAudioOutput.h"

namespace engine {

void SilentAudioOutput::Submit(const std::vector<VoiceState>& voices) {
    last_ = voices;
    ++submits_;
}

}  // namespace engine
