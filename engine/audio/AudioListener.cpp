/*
 * Forwards the static pause and volume calls to the current runtime's AudioMixer, which holds both
 * values. Without a runtime the setters do nothing; without a runtime or mixer the getters report
 * unpaused and full volume.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"

namespace engine {

void AudioListener::SetPause(bool paused) {
    if (auto* rt = Runtime::CurrentOrNull()) rt->Get<AudioMixer>().SetPause(paused);
}

bool AudioListener::pause() {
    auto* rt = Runtime::CurrentOrNull();
    auto* m = rt ? rt->Find<AudioMixer>() : nullptr;
    return m && m->Paused();
}

void AudioListener::SetVolume(float volume) {
    if (auto* rt = Runtime::CurrentOrNull()) rt->Get<AudioMixer>().SetVolume(volume);
}

float AudioListener::volume() {
    auto* rt = Runtime::CurrentOrNull();
    auto* m = rt ? rt->Find<AudioMixer>() : nullptr;
    return m ? m->Volume() : 1.0f;
}

}  // namespace engine
