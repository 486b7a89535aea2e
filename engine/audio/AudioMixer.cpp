/*
 * Keeps the list of playing voices and their positions in seconds. Start adds voices, OnInput
 * advances them and drops the finished ones, and OnEndOfFrame submits a snapshot to the output.
 * Pitch, loop, mute and volume are read from the source each time, so changes reach voices already
 * playing. A voice refers to its source through a Ref that may have gone empty, which is why the
 * methods test it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioOutput.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioMixer::AudioMixer(Runtime& runtime) : runtime_(runtime), output_(std::make_unique<SilentAudioOutput>()) {}

AudioMixer::~AudioMixer() = default;

void AudioMixer::Start(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot,
                       double position) {
    if (!clip) return;
    if (!oneShot)
        std::erase_if(voices_, [&](const Voice& v) { return !v.oneShot && v.source.Get() == &source; });
    Voice v;
    // Each start takes a fresh id, so a restarted main clip reaches the output as a new voice and
    // not as a seek.
    v.id = nextId_++;
    v.source = Ref<AudioSource>(&source);
    v.clip = clip;
    // Starting at 5 s in a 3 s clip gives 3; unless it loops, such a voice ends at the first
    // OnInput that advances it.
    v.position = std::clamp(position, 0.0, static_cast<double>(clip->length()));
    v.volumeScale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 0.0f;
    v.oneShot = oneShot;
    voices_.push_back(std::move(v));

    // Dropping half at once makes the shifting of the remaining records rare, instead of once per
    // start when the log is full.
    if (played_.size() >= kMaxPlayedClips)
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kMaxPlayedClips / 2));
    PlayedClip rec;
    rec.clip = clip->name();
    rec.pitch = source.pitch;
    // Logged as asked for: without clamping, mute or listener volume.
    rec.volume = source.volume * volumeScale;
    rec.oneShot = oneShot;
    rec.sourceName = source.GetGameObject().Name();
    rec.source = Ref<GameObject>(&source.GetGameObject());
    rec.frame = runtime_.GetClock().frameCount;
    played_.push_back(std::move(rec));
}

void AudioMixer::StopAll(const AudioSource& source) {
    // Also sweeps out voices whose source is gone, whichever source is being stopped.
    std::erase_if(voices_, [&](const Voice& v) { return v.source.Get() == &source || !v.source; });
}

// Marks existing voices; one started afterwards begins unpaused.
void AudioMixer::SetPaused(const AudioSource& source, bool paused) {
    for (Voice& v : voices_)
        if (v.source.Get() == &source) v.paused = paused;
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source.Get() == &source && !v.paused; });
}

double AudioMixer::MainPosition(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (!v.oneShot && v.source.Get() == &source) return v.position;
    return -1;
}

void AudioMixer::SetMainPosition(const AudioSource& source, double seconds) {
    for (Voice& v : voices_)
        if (!v.oneShot && v.source.Get() == &source)
            v.position = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, static_cast<double>(v.clip->length()));
}

void AudioMixer::SetVolume(float volume) { volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

bool AudioMixer::Frozen(const Voice& v) const {
    if (v.paused) return true;
    const AudioSource* s = v.source.Get();
    // ignoreListenerPause lifts the listener-wide pause, but not the source's own, which is tested
    // first.
    return paused_ && !(s && s->ignoreListenerPause);
}

VoiceState AudioMixer::StateOf(const Voice& v) const {
    const AudioSource* s = v.source.Get();
    VoiceState st;
    st.id = v.id;
    st.clip = v.clip;
    st.position = v.position;
    // A voice whose source is gone is reported at pitch 1 and volume 0 until OnInput removes it.
    st.pitch = s ? std::max(0.0f, s->pitch) : 1.0f;
    st.loop = !v.oneShot && s && s->loop;
    st.paused = Frozen(v);
    const float sourceVolume = s ? std::clamp(s->volume, 0.0f, 1.0f) : 0.0f;
    // Source volume 0.5, scale 2 and listener volume 0.5 give 0.5. The scale has no upper limit,
    // so the product can exceed 1.
    st.volume = (s && s->mute) ? 0.0f : sourceVolume * v.volumeScale * volume_;
    return st;
}

std::vector<VoiceState> AudioMixer::Voices() const {
    std::vector<VoiceState> out;
    out.reserve(voices_.size());
    for (const Voice& v : voices_) out.push_back(StateOf(v));
    return out;
}

void AudioMixer::OnInput() {
    // The frame that just ended lasted this long; voices started in it begin to move now.
    const double dt = runtime_.GetClock().unscaledDeltaTime;
    std::erase_if(voices_, [&](Voice& v) {
        const AudioSource* s = v.source.Get();
        // Tested before Frozen, or a paused voice whose source is gone would stay in the list.
        if (!s) return true;
        if (Frozen(v)) return false;
        const double pitch = std::isfinite(s->pitch) ? std::max(0.0f, s->pitch) : 0.0;
        v.position += dt * pitch;
        const double length = v.clip->length();
        if (v.position < length) return false;
        if (!v.oneShot && s->loop && length > 0) {
            // The overshoot is kept so loops stay in time: 3.1 s in a 3 s clip goes on at 0.1. The
            // length test above keeps fmod from dividing by zero.
            v.position = std::fmod(v.position, length);
            return false;
        }
        return true;
    });
}

void AudioMixer::OnEndOfFrame() { output_->Submit(Voices()); }

void AudioMixer::SetOutput(std::unique_ptr<AudioOutput> output) {
    // Null selects the silent output, so output_ is never empty and Output and OnEndOfFrame can
    // dereference it.
    output_ = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
}

}  // namespace engine
