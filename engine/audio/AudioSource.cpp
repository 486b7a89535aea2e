/*
 * Passes play, pause, stop and seek calls to the current runtime's AudioMixer, which owns the
 * voices. The source keeps its settings and pendingTime_, a start time that is set while it has no
 * main voice and used up by the next Play. Disabling or destroying the source stops its voices.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/io/QuoteInput.h"

namespace engine {

namespace {
// With create false the result may be null, so callers passing it test before use.
AudioMixer* Mixer(bool create) {
    auto* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    return create ? &rt->Get<AudioMixer>() : rt->Find<AudioMixer>();
}
}  // namespace

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    Debug::LogWarning("AudioSource on " + QuoteInput(Name()) + ": cannot " + what + " while disabled or inactive");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    if (!clip) return;
    Mixer(true)->Start(*this, clip, 1.0f, false, pendingTime_);
    // Used once: after SetTime(2) on a stopped source, the first Play starts at 2 s and the next
    // at 0.
    pendingTime_ = 0;
}

void AudioSource::Stop() {
    pendingTime_ = 0;
    if (auto* m = Mixer(false)) m->StopAll(*this);
}

void AudioSource::Pause() {
    if (auto* m = Mixer(false)) m->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (auto* m = Mixer(false)) m->SetPaused(*this, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("AudioSource on " + QuoteInput(Name()) + ": PlayOneShot was called without a clip");
        return;
    }
    if (!CanPlay("play a one-shot")) return;
    Mixer(true)->Start(*this, std::move(oneShot), volumeScale, true);
}

bool AudioSource::isPlaying() const {
    auto* m = Mixer(false);
    return m && m->IsPlaying(*this);
}

float AudioSource::time() const {
    auto* m = Mixer(false);
    double t = m ? m->MainPosition(*this) : -1;
    // A position of 0 is a real voice at its start; the mixer reports a missing one as -1.
    return t >= 0 ? static_cast<float>(t) : pendingTime_;
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    auto* m = Mixer(false);
    // Seeks the main voice if there is one, even when paused; one-shots do not count.
    if (m && m->MainPosition(*this) >= 0)
        m->SetMainPosition(*this, seconds);
    else
        pendingTime_ = seconds;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// A disabled source falls silent, one-shots included.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
