// Builds WAV files byte by byte for the audio tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::testing {

// Describes one WAV file through its fields, whose defaults give mono 16-bit PCM at 8000 Hz. Build
// only reads them, so a test can change a single field, even to an inconsistent value, and get a
// file wrong in just that way.
struct WavBuilder {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 8000;
    std::uint16_t bits = 16;
    std::int32_t blockAlign = -1;  // -1: channels x bytes per sample
    bool extensible = false;
    std::vector<std::uint8_t> samples;  // raw data chunk contents
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> extraChunks;  // before "fmt "
    std::int64_t dataSizeField = -1;  // -1: the real size

    // Low byte first, as WAV requires, whatever the host's byte order; bits above the 16th are
    // dropped.
    static void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
        v.push_back(static_cast<std::uint8_t>(x));
        v.push_back(static_cast<std::uint8_t>(x >> 8));
    }
    static void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
        Put16(v, x & 0xFFFF);
        Put16(v, x >> 16);
    }
    // Copies exactly four characters without the terminator, so t must hold at least four.
    static void Tag(std::vector<std::uint8_t>& v, const char* t) { v.insert(v.end(), t, t + 4); }

    std::vector<std::uint8_t> Build() const {
        std::vector<std::uint8_t> body;
        Tag(body, "WAVE");
        for (auto& [tag, bytes] : extraChunks) {
            Tag(body, tag.c_str());
            Put32(body, static_cast<std::uint32_t>(bytes.size()));
            body.insert(body.end(), bytes.begin(), bytes.end());
            // RIFF chunks start on even offsets; the pad byte is not counted in the chunk's size.
            if (bytes.size() % 2) body.push_back(0);
        }
        Tag(body, "fmt ");
        // The extensible form adds a 2-byte length and the 22 bytes it announces to the basic 16.
        Put32(body, extensible ? 40 : 16);
        // 0xFFFE marks the extensible form; the actual encoding then goes into the sub-format
        // below.
        Put16(body, extensible ? 0xFFFE : format);
        Put16(body, channels);
        Put32(body, rate);
        // bits / 8 rounds down, so 12 bits would give one byte per sample unless blockAlign is
        // set.
        const std::uint32_t align = blockAlign >= 0 ? static_cast<std::uint32_t>(blockAlign) : channels * (bits / 8u);
        Put32(body, rate * align);
        Put16(body, align);
        Put16(body, bits);
        if (extensible) {
            Put16(body, 22);
            Put16(body, bits);
            Put32(body, 0);
            Put16(body, format);  // sub-format GUID, first two bytes
            for (int i = 0; i < 14; ++i) body.push_back(0);
        }
        Tag(body, "data");
        Put32(body, dataSizeField >= 0 ? static_cast<std::uint32_t>(dataSizeField) : static_cast<std::uint32_t>(samples.size()));
        body.insert(body.end(), samples.begin(), samples.end());
        std::vector<std::uint8_t> file;
        Tag(file, "RIFF");
        // The RIFF size covers everything after this field, including the "WAVE" tag.
        Put32(file, static_cast<std::uint32_t>(body.size()));
        file.insert(file.end(), body.begin(), body.end());
        return file;
    }
};

}  // namespace engine::testing
