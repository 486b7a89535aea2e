// The ears of the scene (on the camera), and the listener-wide pause and volume that every
// source obeys.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    // Freezes all playback where it is (sources that ignore the listener pause go on); sounds
    // started while it holds wait too.
    static void SetPause(bool paused);
    static bool pause();
    static void SetVolume(float volume);
    static float volume();
};

}  // namespace engine
