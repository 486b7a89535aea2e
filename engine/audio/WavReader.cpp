/*
 * Walks the chunks of a RIFF file held in memory, remembers the format fields and where the sample
 * data lies, and checks them before converting a sample. Each accepted encoding is then reduced to
 * signed 16-bit values by one converter and handed to a new clip. Input that fails a check ends in
 * an exception whose text starts with the quoted clip name.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/io/QuoteInput.h"

namespace engine {

namespace {
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxRate = 384000;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// The bytes are widened before shifting, since a top byte of 0x80 or more shifted by 24 as a plain
// int would reach the sign bit.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// NaN and infinities become silence. Clamping keeps the result inside 16 bits: 1.5 gives 32767 and
// -1.0 gives -32767.
std::int16_t FromFloat(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

// Needs bits / 8 readable bytes at p and a format and size pair that Read has accepted, so the
// last case of the switch means 32-bit PCM.
std::int16_t Convert(const std::uint8_t* p, std::uint16_t format, int bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            float f;
            std::uint32_t u = U32(p);
            std::memcpy(&f, &u, sizeof f);
            return FromFloat(f);
        }
        std::uint64_t u = static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, sizeof d);
        return FromFloat(d);
    }
    switch (bits) {
        // 8-bit samples are unsigned around 128: 0 gives -32768, 128 gives 0 and 255 gives 32512.
        case 8: return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
        case 16: return static_cast<std::int16_t>(U16(p));
        // Wider integers keep their top two bytes without rounding: 0x123456, stored as 56 34 12,
        // gives 0x1234.
        case 24: return static_cast<std::int16_t>(U16(p + 1));
        default: return static_cast<std::int16_t>(U16(p + 2));
    }
}
}  // namespace

std::shared_ptr<AudioClip> WavReader::Read(std::span<const std::uint8_t> bytes, const std::string& name) {
    const std::string where = "WAV " + QuoteInput(name) + ": ";
    auto fail = [&](const std::string& what) -> std::runtime_error { return std::runtime_error(where + what); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw fail("not a RIFF WAVE file");

    bool haveFormat = false;
    std::uint16_t format = 0;
    int channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t blockAlign = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = U32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 16 of the chunk body.
            if (size < 16 || size > available) throw fail("format chunk is truncated");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            blockAlign = U16(chunk + 20);
            bits = U16(chunk + 22);
            if (format == kFormatExtensible) {
                if (size < 40) throw fail("extensible format chunk is truncated");
                format = U16(chunk + 8 + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = std::min(size, available);
            // The walk ends at the first data chunk, so a format chunk placed after it is not seen
            // and the file is refused.
            break;
        }
        // Keeps the next position from running more than one pad byte past the end.
        if (size > available) break;
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) throw fail("no format chunk");
    if (!data) throw fail("no data chunk");
    if (format != kFormatPcm && format != kFormatFloat) throw fail("unsupported encoding " + std::to_string(format) + " (only PCM and float)");
    const bool bitsOk = format == kFormatPcm ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : (bits == 32 || bits == 64);
    if (!bitsOk) throw fail("unsupported sample size of " + std::to_string(bits) + " bits");
    if (channels < 1 || channels > kMaxChannels) throw fail("unsupported channel count " + std::to_string(channels));
    if (rate < 1 || rate > kMaxRate) throw fail("unsupported sample rate " + std::to_string(rate));
    const std::size_t sampleBytes = static_cast<std::size_t>(bits / 8);
    // Also rules out a zero divisor below. 16-bit stereo, for example, must declare 4.
    if (blockAlign != sampleBytes * static_cast<std::size_t>(channels)) throw fail("block size does not match the format");

    // A partial frame at the end is dropped: 10 bytes in blocks of 4 give 2 frames.
    const std::size_t frames = dataSize / blockAlign;
    std::vector<std::int16_t> pcm(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = Convert(data + i * sampleBytes, format, bits);
    return std::make_shared<AudioClip>(name, static_cast<int>(rate), channels, std::move(pcm));
}

}  // namespace engine
