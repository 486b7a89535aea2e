/*
 * Builds clips from given samples, from silence or from a WAV file. Create ends in the
 * constructor, which rejects a rate or channel count of zero or less and trims the data to whole
 * frames.
 */
#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/audio/WavReader.h"
#include "engine/io/QuoteInput.h"

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<std::int16_t> data)
    : name_(std::move(name)), frequency_(frequency), channels_(channels), data_(std::move(data)) {
    if (frequency_ <= 0) throw std::invalid_argument("audio clip " + QuoteInput(name_) + ": frequency must be positive");
    // Must precede the trim below, which takes a remainder by this count. With 2 channels, 7
    // samples are cut to 6.
    if (channels_ <= 0) throw std::invalid_argument("audio clip " + QuoteInput(name_) + ": channel count must be positive");
    // A trailing partial frame cannot be played.
    data_.resize(data_.size() - data_.size() % static_cast<std::size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::Create(const std::string& name, int lengthSamples, int channels, int frequency) {
    if (lengthSamples < 0) throw std::invalid_argument("audio clip " + QuoteInput(name) + ": length must not be negative");
    // Checked before the constructor does, because a negative count cast to size_t would ask for a
    // huge buffer.
    if (channels <= 0) throw std::invalid_argument("audio clip " + QuoteInput(name) + ": channel count must be positive");
    // Both factors are widened before the product; 100 stereo frames need 200 samples.
    std::vector<std::int16_t> silence(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels), 0);
    return std::make_shared<AudioClip>(name, frequency, channels, std::move(silence));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return WavReader::Read(bytes, file.stem().string());
}

// 22050 frames at 44100 Hz give 0.5; the constructor rules out a zero rate.
float AudioClip::length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }

}  // namespace engine
