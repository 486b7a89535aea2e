/*
 * Renders voices into interleaved stereo floats. Update matches the submitted states to the kept
 * voices by id and corrects a cursor when the submitted position has jumped; Mix then adds each
 * voice to the buffer and moves its cursor on. Cursors count clip frames, not output frames or
 * seconds. Both calls change voices_ without a lock, so they must not overlap.
 */
#include "engine/audio/AudioMixdown.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

// Maps 16-bit samples to floats: -32768 becomes -1 and 32767 lands just under 1.
constexpr float kSampleScale = 1.0f / 32768.0f;

// NaN and infinity count as silence. Gains above 1 pass, since Mix clamps the sum.
float SafeGain(float volume) { return std::isfinite(volume) ? std::max(0.0f, volume) : 0.0f; }
float SafePitch(float pitch) { return std::isfinite(pitch) ? std::max(0.0f, pitch) : 0.0f; }

// fmod keeps the sign of its first argument, so a negative result is moved up by one length: -10
// in a 100-frame clip becomes 90.
double Wrap(double frames, double length) {
    double w = std::fmod(frames, length);
    return w < 0 ? w + length : w;
}

}  // namespace

AudioMixdown::AudioMixdown(int frequency) : frequency_(frequency) {
    if (frequency_ <= 0) throw std::invalid_argument("audio mixdown: output frequency must be positive");
}

void AudioMixdown::Update(const std::vector<VoiceState>& voices, std::int64_t heardFrames, double toleranceSeconds) {
    const double heard = static_cast<double>(std::max<std::int64_t>(0, heardFrames));
    std::vector<Voice> next;
    next.reserve(voices.size());
    for (const VoiceState& s : voices) {
        // Keeps empty clips out of voices_, so Wrap does not divide by a zero length and length -
        // 1 in MixVoice cannot wrap around.
        if (!s.clip || s.clip->samples() == 0) continue;
        const double rate = s.clip->frequency();
        const double length = s.clip->samples();
        const double submitted = std::isfinite(s.position) ? std::max(0.0, s.position) * rate : 0.0;
        const float pitch = SafePitch(s.pitch);

        auto old = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == s.id; });
        Voice v;
        // The same id with another clip counts as a new voice.
        if (old != voices_.end() && old->clip == s.clip) {
            // The copy carries over the cursor and the current gain, so playback and a running
            // ramp go on unbroken.
            v = *old;
            // A voice that was paused has not moved for the mixer either.
            const double moved = old->paused ? 0.0 : heard * old->pitch * rate / frequency_;
            // With clip and output both at 44100 Hz and pitch 1, a last position of 1000 and 735
            // heard frames predict 1735. Submitting 1735 gives a jump of 0; submitting 5000 gives
            // 3265.
            double jump = submitted - (old->lastSubmitted + moved);
            // Takes the shortest way round the loop. In a 1000-frame clip, a prediction of 1010
            // against a submitted 10 is a jump of -1000, which becomes 0 rather than a seek.
            if (s.loop) jump = std::remainder(jump, length);
            // One clip frame on top absorbs the rounding of seconds into frames.
            const double tolerance = std::max(0.0, toleranceSeconds) * std::max(old->pitch, pitch) * rate + 1.0;
            if (std::abs(jump) > tolerance) {
                // The jump is added instead of setting the cursor to the submitted position,
                // because the cursor runs ahead by what is mixed but not yet heard.
                v.cursor = std::max(0.0, v.cursor + jump);
                if (s.loop) v.cursor = Wrap(v.cursor, length);
            }
        } else {
            v.id = s.id;
            v.clip = s.clip;
            v.cursor = s.loop ? Wrap(submitted, length) : submitted;
            // A new voice starts at its full target gain, without a ramp.
            v.gain = SafeGain(s.volume);
        }
        v.lastSubmitted = submitted;
        v.targetGain = SafeGain(s.volume);
        v.pitch = pitch;
        v.loop = s.loop;
        v.paused = s.paused;
        next.push_back(std::move(v));
    }
    // Voices that were not submitted vanish here, as next holds none of them.
    voices_ = std::move(next);
}

void AudioMixdown::Mix(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    for (Voice& v : voices_) MixVoice(v, out);
    // Clamped once after all voices are added, so loud voices of opposite sign can still cancel
    // out.
    for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

std::vector<float> AudioMixdown::Mix(int frames) {
    std::vector<float> out(static_cast<std::size_t>(std::max(0, frames)) * kChannels);
    Mix(std::span<float>(out));
    return out;
}

void AudioMixdown::MixVoice(Voice& v, std::span<float> out) const {
    const std::size_t frames = out.size() / kChannels;
    // A paused voice keeps its gain as well as its cursor, so a pending ramp waits until it
    // resumes.
    if (v.paused || v.pitch <= 0 || frames == 0) return;
    const AudioClip& clip = *v.clip;
    const std::vector<std::int16_t>& data = clip.Data();
    const std::size_t channels = static_cast<std::size_t>(clip.channels());
    const std::size_t length = static_cast<std::size_t>(clip.samples());
    const double lengthFrames = static_cast<double>(length);
    // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output moves by 0.5.
    const double step = static_cast<double>(v.pitch) * clip.frequency() / frequency_;

    constexpr std::size_t kRamp = kGainRampFrames;
    const float from = v.gain;
    const float to = v.targetGain;
    double cursor = v.cursor;
    for (std::size_t f = 0; f < frames; ++f) {
        if (!v.loop && cursor >= lengthFrames) break;
        // Runs from 1/128 on the first frame to 1 on the 128th, so the target is reached exactly
        // at the end of the ramp.
        const float ramp = f < kRamp ? static_cast<float>(f + 1) / kGainRampFrames : 1.0f;
        const float gain = (from + (to - from) * ramp) * kSampleScale;
        // Splits the cursor into a whole frame and a fraction: 10.25 blends three quarters of
        // frame 10 with a quarter of frame 11.
        const std::size_t i = std::min(static_cast<std::size_t>(cursor), length - 1);
        const float frac = static_cast<float>(cursor - static_cast<double>(i));
        // The frame after the last is the first again when looping, silence when not.
        const std::size_t j = i + 1 < length ? i + 1 : (v.loop ? 0 : length);
        auto sample = [&](std::size_t channel) {
            const float a = data[i * channels + channel];
            const float b = j < length ? data[j * channels + channel] : 0.0f;
            return a + (b - a) * frac;
        };
        // Mono plays on both sides; of more channels the first two are front left and right.
        const float left = sample(0);
        const float right = channels > 1 ? sample(1) : left;
        out[f * kChannels] += left * gain;
        out[f * kChannels + 1] += right * gain;
        cursor += step;
        if (v.loop && cursor >= lengthFrames) cursor = Wrap(cursor, lengthFrames);
    }
    // A finished voice keeps counting, so a seek back while the mixer still has it lands right.
    const double moved = step * static_cast<double>(frames);
    v.cursor = v.loop ? Wrap(v.cursor + moved, lengthFrames) : v.cursor + moved;
    // A block shorter than the ramp leaves the gain part way: 64 frames from 0 towards 1 end at
    // 0.5, and the next block starts a fresh ramp from there.
    v.gain = frames >= kRamp ? to : from + (to - from) * static_cast<float>(frames) / kGainRampFrames;
}

double AudioMixdown::CursorOf(int id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return v.cursor / v.clip->frequency();
    return -1;
}

}  // namespace engine
