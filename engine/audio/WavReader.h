// Reads RIFF WAVE data (integer PCM of 8, 16, 24 or 32 bits, 32- or 64-bit float, plain or
// extensible header) into an audio clip of 16-bit samples.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {

class AudioClip;

class WavReader {
public:
    // Throws std::runtime_error naming what is wrong. A data chunk that claims more bytes than
    // there are is read up to the end of the data, as streaming writers leave it.
    static std::shared_ptr<AudioClip> Read(std::span<const std::uint8_t> bytes, const std::string& name);
};

}  // namespace engine
