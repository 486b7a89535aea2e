/*
 * Makes the audio components known to the global ComponentRegistry and the .wav loader known to
 * Resources. The registered names are strings apart from the member pointers, so renaming a member
 * does not rename its field or operation.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"

namespace engine {

void RegisterAudioTypes() {
    auto& r = ComponentRegistry::Global();
    r.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause);
    // Has no fields to register, because pause and volume are static and live in the mixer.
    r.Register<AudioListener>("AudioListener");
    Resources::RegisterLoader<AudioClip>({".wav"}, [](const std::filesystem::path& file) { return AudioClip::LoadWav(file); });
}

}  // namespace engine
