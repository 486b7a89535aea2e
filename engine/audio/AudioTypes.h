// Registers AudioSource and AudioListener and their fields, and the resource loader for audio
// clips (content/resources/NAME.wav).
#pragma once

namespace engine {

void RegisterAudioTypes();

}  // namespace engine
