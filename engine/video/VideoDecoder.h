// Private to engine/video (unstable): the FFmpeg side of VideoPlayer. Reads the first video
// stream of a file and hands out its frames as RGBA8, bottom row first, scaled to fit a size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::detail {

class VideoDecoder {
public:
    // Throws std::runtime_error with the reason when the file is no video that can be decoded.
    VideoDecoder(const std::string& path, int maxWidth, int maxHeight);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    int width() const { return outWidth_; }
    int height() const { return outHeight_; }
    double frameRate() const { return frameRate_; }
    // From the container, else from its duration; 0 when neither says.
    std::uint64_t frameCount() const { return frameCount_; }

    // The next frame into `rgba` (width × height × 4 bytes); false at the end of the stream.
    // Throws std::runtime_error for a stream that breaks off mid-way.
    bool Next(std::vector<std::uint8_t>& rgba);
    // Back to the first frame.
    void Rewind();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int outWidth_ = 0;
    int outHeight_ = 0;
    double frameRate_ = 0;
    std::uint64_t frameCount_ = 0;
};

}  // namespace engine::detail
