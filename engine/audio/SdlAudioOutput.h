// The desktop output: an SDL2 audio device fed from the main thread. Each frame it mixes what the
// mixer submitted and tops the device's queue up to a few frames of sound; when no device can be
// opened it says so once in the log and stays silent like the headless output.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/AudioMixdown.h"
#include "engine/audio/AudioOutput.h"

namespace engine {

class SdlAudioOutput : public AudioOutput {
public:
    static constexpr int kPreferredFrequency = 48000;
    // Frames the device takes from the queue at a time (a wish; the driver may pick another).
    static constexpr int kDeviceBufferFrames = 512;

    // Opens the default output device (the driver SDL picks, or SDL_AUDIODRIVER's).
    SdlAudioOutput();
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Submit(const std::vector<VoiceState>& voices) override;

    bool IsOpen() const { return device_ != 0; }
    // Output frames per second; 0 without a device.
    int frequency() const { return mixdown_ ? mixdown_->frequency() : 0; }
    // Frames handed to the device since it was opened.
    std::int64_t FramesQueued() const { return framesQueued_; }
    // Frames the device holds and has not played yet.
    int PendingFrames() const;

    // As the silent output keeps them, with or without a device.
    const std::vector<VoiceState>& LastSubmitted() const { return last_; }
    int SubmitCount() const { return submits_; }

    // How deep to fill the queue: about two and a half frames of the game, never less than two
    // device buffers (the device takes whole buffers) and never more than a quarter second.
    static int TargetQueueFrames(double framePeriodSeconds, int frequency, int deviceBufferFrames);

private:
    void Fail(const char* what);

    std::uint32_t device_ = 0;
    bool subsystem_ = false;
    int deviceBufferFrames_ = kDeviceBufferFrames;
    std::optional<AudioMixdown> mixdown_;
    std::vector<float> buffer_;
    std::int64_t framesQueued_ = 0;
    int pendingAfterQueue_ = 0;  // what the device held right after the last submit
    std::optional<std::chrono::steady_clock::time_point> lastSubmit_;
    double framePeriod_ = 1.0 / 60.0;
    std::vector<VoiceState> last_;
    int submits_ = 0;
};

}  // namespace engine
