// The video decoder refuses frame sizes it would have to reserve hundreds of megabytes for, before
// it reserves them, and still opens the sizes promotional clips come in.
#include "engine/video/VideoDecoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using engine::detail::VideoDecoder;

// An uncompressed YUV4MPEG stream of that size holding `frames` grey frames.
std::filesystem::path Y4m(int width, int height, int frames) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("tallowby-y4m-" + std::to_string(::getpid()) + "-" + std::to_string(width) + "x" + std::to_string(height) + ".y4m");
    std::ofstream out(file, std::ios::binary);
    out << "YUV4MPEG2 W" << width << " H" << height << " F25:1 Ip A1:1 C420jpeg\n";
    const std::string frame(static_cast<std::size_t>(width) * height * 3 / 2, '\x80');
    for (int i = 0; i < frames; ++i) out << "FRAME\n" << frame;
    return file;
}

TEST(VideoDecoder, FrameSizesBeyondAPhoneVideoAreRefusedBeforeDecoding) {
    struct Case {
        int width, height;
        bool opens;
    } cases[] = {
        {64, 48, true},
        {1920, 1080, true},
        {1080, 1920, true},    // upright
        {4096, 500, true},     // a wide strip, within the pixels of one 1920 x 1080 frame
        {1921, 1080, false},   // one column more than a 1080p frame's pixels allow
        {4097, 16, false},     // wider than 4096
        {8000, 8000, false},   // the old limit of 16384 a side let this reserve 96 MB a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto file = Y4m(c.width, c.height, c.opens && c.width * c.height <= 64 * 48 ? 2 : 0);
        if (c.opens) {
            EXPECT_NO_THROW(VideoDecoder(file.string(), 64, 64));
        } else {
            try {
                VideoDecoder decoder(file.string(), 64, 64);
                ADD_FAILURE() << "opened";
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("bad frame size " + std::to_string(c.width) + "x" + std::to_string(c.height)),
                          std::string::npos)
                    << e.what();
            }
        }
        std::filesystem::remove(file);
    }
}

TEST(VideoDecoder, ASmallStreamDecodesToFramesOfTheFittedSize) {
    const auto file = Y4m(64, 48, 2);
    VideoDecoder decoder(file.string(), 32, 32);
    EXPECT_EQ(decoder.width(), 32);
    EXPECT_EQ(decoder.height(), 24);
    std::vector<std::uint8_t> rgba;
    int frames = 0;
    while (decoder.Next(rgba)) {
        EXPECT_EQ(rgba.size(), 32u * 24u * 4u);
        ++frames;
    }
    EXPECT_EQ(frames, 2);
    std::filesystem::remove(file);
}

}  // namespace
