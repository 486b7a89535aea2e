/*
 * Enters VideoPlayer in the global component registry, pairing names with its settings and with
 * the four calls that control playback.
 */
#include "engine/video/VideoTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

void RegisterVideoTypes() {
    // targetWidth, targetHeight and the signals have no entry in this chain.
    ComponentRegistry::Global()
        .Register<VideoPlayer>("VideoPlayer")
        .Field("url", &VideoPlayer::url)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("playWhenPrepared", &VideoPlayer::playWhenPrepared)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("timeReference", &VideoPlayer::timeReference)
        .Field("targetRawImage", &VideoPlayer::targetRawImage)
        .Operation("Prepare", &VideoPlayer::Prepare)
        .Operation("Play", &VideoPlayer::Play)
        .Operation("Pause", &VideoPlayer::Pause)
        .Operation("Stop", &VideoPlayer::Stop);
}

}  // namespace engine
