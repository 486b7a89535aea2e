// Feeds arbitrary bytes to the video decoder as a downloaded or bundled video file (written to a
// scratch file, since the player opens videos by path). A file that is no video must be refused
// with a runtime error; a video must hand out frames of the size it states, rewind and hand out
// its first frame again. At most a few frames are decoded per input, at a small size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"
#include "FuzzSupport.h"

namespace {
constexpr int kMaxSide = 64;
constexpr int kFrames = 6;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = fuzzsupport::ScratchDir("video_file") / "video.mp4";
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, out);
        std::fclose(out);
    } else {
        return 0;
    }
    try {
        engine::detail::VideoDecoder decoder(file.string(), kMaxSide, kMaxSide);
        const int w = decoder.width(), h = decoder.height();
        if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) __builtin_trap();
        std::vector<std::uint8_t> rgba;
        int frames = 0;
        while (frames < kFrames && decoder.Next(rgba)) {
            if (rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) __builtin_trap();
            ++frames;
        }
        decoder.Rewind();
        if (decoder.Next(rgba) && rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
            __builtin_trap();
    } catch (const std::runtime_error&) {
    }
    return 0;
}
