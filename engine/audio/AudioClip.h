// A sound: interleaved 16-bit PCM with its sample rate and channel count, loaded from a WAV file
// or made in code.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> data);

    // A clip of silence, `lengthSamples` frames long (tests, placeholders).
    static std::shared_ptr<AudioClip> Create(const std::string& name, int lengthSamples, int channels, int frequency);
    // Reads a WAV file; throws std::runtime_error when it is not one this engine plays.
    static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file);

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const;
    // Frames (one sample per channel each).
    int samples() const { return channels_ > 0 ? static_cast<int>(data_.size() / static_cast<std::size_t>(channels_)) : 0; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    const std::vector<std::int16_t>& Data() const { return data_; }

private:
    std::string name_;
    int frequency_;
    int channels_;
    std::vector<std::int16_t> data_;
};

}  // namespace engine
