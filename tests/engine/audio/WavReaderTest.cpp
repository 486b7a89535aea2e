/*
 * Feeds WavReader files made in memory by WavBuilder and compares the resulting AudioClip, or the
 * error text, with what is expected. The accepted files cover the sample encodings, the channel
 * and rate layout, extra chunks and a data size larger than the file. The rejected ones must throw
 * a runtime_error that gives both the reason and the clip's name.
 */
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/WavBuilder.h"

namespace engine {
namespace {

using testing::WavBuilder;
using Bytes = std::vector<std::uint8_t>;

// Takes each float's bit pattern through memcpy, since reading it through a cast pointer would be
// undefined, and writes it low byte first.
Bytes FloatBytes(std::initializer_list<float> values) {
    Bytes out;
    for (float f : values) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        WavBuilder::Put32(out, u);
    }
    return out;
}

Bytes DoubleBytes(std::initializer_list<double> values) {
    Bytes out;
    for (double d : values) {
        std::uint64_t u;
        std::memcpy(&u, &d, sizeof u);
        WavBuilder::Put32(out, static_cast<std::uint32_t>(u));
        // The low half goes first, which makes the eight bytes little-endian as a whole.
        WavBuilder::Put32(out, static_cast<std::uint32_t>(u >> 32));
    }
    return out;
}

TEST(WavReader, ConvertsEverySupportedEncodingTo16Bit) {
    struct Case {
        const char* what;
        std::uint16_t format;
        std::uint16_t bits;
        bool extensible;
        Bytes data;
        std::vector<std::int16_t> expected;
    };
    // 8-bit samples are unsigned around 0x80, so 0xFF becomes 127 x 256. Wider integers keep their
    // top 16 bits: AA 34 12 is 0x1234AA and gives 0x1234. Floats are scaled by 32767, rounded and
    // clamped: 0.5 gives 16383.5, hence 16384, and 3.0 stops at 32767.
    const Case cases[] = {
        {"8-bit", 1, 8, false, {0x80, 0xFF, 0x00}, {0, 127 * 256, -32768}},
        {"16-bit", 1, 16, false, {0x34, 0x12, 0x00, 0x80}, {0x1234, -32768}},
        {"24-bit", 1, 24, false, {0xAA, 0x34, 0x12, 0x00, 0x00, 0xFF}, {0x1234, -256}},
        {"32-bit", 1, 32, false, {0x00, 0x00, 0x34, 0x12}, {0x1234}},
        {"float", 3, 32, false, FloatBytes({0.5f, -1.0f, 3.0f}), {16384, -32767, 32767}},
        {"double", 3, 64, false, DoubleBytes({0.25, -0.5}), {8192, -16384}},
        {"extensible 16-bit", 1, 16, true, {0x01, 0x00}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WavBuilder w;
        w.format = c.format;
        w.bits = c.bits;
        w.extensible = c.extensible;
        w.samples = c.data;
        auto clip = WavReader::Read(w.Build(), "beep");
        EXPECT_EQ(clip->name(), "beep");
        EXPECT_EQ(clip->Data(), c.expected);
    }
}

TEST(WavReader, ReadsLayoutAndSkipsOtherChunks) {
    WavBuilder w;
    w.channels = 2;
    w.rate = 4;
    w.extraChunks = {{"LIST", {1, 2, 3}}, {"junk", {}}};  // an odd size is padded
    // Eight 16-bit values over two channels are four frames, which last one second at a rate of 4.
    for (int i = 0; i < 8; ++i) WavBuilder::Put16(w.samples, static_cast<std::uint32_t>(i));
    w.samples.push_back(0x7F);  // half a frame at the end is dropped
    auto clip = WavReader::Read(w.Build(), "stereo");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 4);
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    // The last value arrives unshifted, so the padded chunk before it was stepped over correctly.
    EXPECT_EQ(clip->Data()[7], 7);
}

TEST(WavReader, DataChunkLongerThanTheFileIsReadToTheEnd) {
    WavBuilder w;
    w.samples = {1, 0, 2, 0};
    // The header claims far more than the four bytes present; they make two mono samples.
    w.dataSizeField = 0xFFFFFFFF;
    auto clip = WavReader::Read(w.Build(), "stream");
    EXPECT_EQ(clip->samples(), 2);
}

TEST(WavReader, RejectsWhatItCannotPlayWithTheReason) {
    struct Case {
        const char* what;
        Bytes file;
        const char* reason;
    };
    // Starts from a valid one-sample file and applies one change, so that each case fails for its
    // own reason.
    auto make = [](auto change) {
        WavBuilder w;
        w.samples = {0, 0};
        change(w);
        return w.Build();
    };
    Bytes truncatedFmt = make([](WavBuilder&) {});
    // RIFF header, chunk header and only 10 of the 16 format bytes.
    truncatedFmt.resize(12 + 8 + 10);
    Bytes noData = make([](WavBuilder&) {});
    // Ends right after a complete format chunk.
    noData.resize(12 + 8 + 16);
    // The 12-bit case sets the block size to 2 because 12 / 8 would round down to 1. The bad block
    // of 3 stands against 2 bytes for mono 16-bit.
    const Case cases[] = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"other RIFF", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF WAVE file"},
        {"format cut short", truncatedFmt, "format chunk is truncated"},
        {"no data", noData, "no data chunk"},
        {"ADPCM", make([](WavBuilder& w) { w.format = 2; }), "unsupported encoding 2"},
        {"12-bit", make([](WavBuilder& w) { w.bits = 12; w.blockAlign = 2; }), "unsupported sample size of 12 bits"},
        {"16-bit float", make([](WavBuilder& w) { w.format = 3; }), "unsupported sample size of 16 bits"},
        {"no channels", make([](WavBuilder& w) { w.channels = 0; }), "unsupported channel count 0"},
        {"no rate", make([](WavBuilder& w) { w.rate = 0; }), "unsupported sample rate 0"},
        {"bad block", make([](WavBuilder& w) { w.blockAlign = 3; }), "block size does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            WavReader::Read(c.file, "bad");
            // Reached only if Read did not throw; it records a failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("'bad'"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
