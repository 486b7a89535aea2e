#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"

namespace engine {

namespace {

constexpr int kBytesPerFrame = static_cast<int>(sizeof(float)) * AudioMixdown::kChannels;
// Frame periods outside this range are a hitch or a burst, not the game's pace.
constexpr double kShortestPeriod = 1.0 / 1000.0;
constexpr double kLongestPeriod = 0.25;

// The sound library SDL loads prints its own diagnostics to standard error (eight lines on a
// machine without a sound card) before the one-line warning of the game. Its handler is replaced
// by one that says nothing; found at run time, so the build needs no sound library of its own.
#ifdef __EMSCRIPTEN__
// A page plays through the browser's Web Audio: no ALSA, and no libraries to load at run time.
void SilenceAlsaDiagnostics() {}
#else
void QuietenAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaDiagnostics() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;  // no ALSA: nothing to silence (the handle stays open for SDL)
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietenAlsaHandler);
}
#endif

}  // namespace

SdlAudioOutput::SdlAudioOutput() {
    SilenceAlsaDiagnostics();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Fail("no sound device, playing silently");
        return;
    }
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kPreferredFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixdown::kChannels;
    want.samples = kDeviceBufferFrames;
    want.callback = nullptr;  // fed with SDL_QueueAudio from the main thread: no lock in game code
    SDL_AudioSpec have{};
    // SDL converts format and channel count itself; rate and buffer size are taken as the device has them.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device_ == 0 || have.freq <= 0) {
        Fail("no sound device, playing silently");
        return;
    }
    deviceBufferFrames_ = have.samples > 0 ? have.samples : kDeviceBufferFrames;
    mixdown_.emplace(have.freq);
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Fail(const char* what) {
    Debug::LogWarning(std::string("audio: ") + what + " (" + SDL_GetError() + ")");
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixdown_.reset();
}

int SdlAudioOutput::PendingFrames() const {
    return device_ != 0 ? static_cast<int>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame) : 0;
}

int SdlAudioOutput::TargetQueueFrames(double framePeriodSeconds, int frequency, int deviceBufferFrames) {
    const double period = std::isfinite(framePeriodSeconds) ? framePeriodSeconds : 0.0;
    const int frames = static_cast<int>(std::ceil(2.5 * std::max(0.0, period) * frequency));
    const int most = std::max(frequency / 4, 1);
    return std::min(std::max(frames, 2 * std::max(deviceBufferFrames, 0)), most);
}

void SdlAudioOutput::Submit(const std::vector<VoiceState>& voices) {
    last_ = voices;
    ++submits_;
    if (device_ == 0) return;

    const auto now = std::chrono::steady_clock::now();
    if (lastSubmit_) {
        const double period = std::chrono::duration<double>(now - *lastSubmit_).count();
        // Smoothed, so one slow frame does not swing the queue depth.
        framePeriod_ += 0.2 * (std::clamp(period, kShortestPeriod, kLongestPeriod) - framePeriod_);
    }
    lastSubmit_ = now;

    // The device drains in whole buffers while the mixer moves by frame times, so where a voice
    // is can differ by a frame and a buffer before it counts as a seek.
    const int rate = mixdown_->frequency();
    const int pending = PendingFrames();
    const std::int64_t heard = std::max(0, pendingAfterQueue_ - pending);
    mixdown_->Update(voices, heard, 1.5 * framePeriod_ + static_cast<double>(deviceBufferFrames_) / rate);

    const int target = TargetQueueFrames(framePeriod_, rate, deviceBufferFrames_);
    const int missing = target - pending;
    pendingAfterQueue_ = pending;
    // An empty queue plays silence: a late frame leaves a gap, never old samples.
    if (missing <= 0) return;
    buffer_.resize(static_cast<std::size_t>(missing) * AudioMixdown::kChannels);
    mixdown_->Mix(std::span<float>(buffer_));
    if (SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float))) != 0) {
        Fail("the sound device stopped taking sound, playing silently");
        return;
    }
    framesQueued_ += missing;
    pendingAfterQueue_ += missing;
}

}  // namespace engine
