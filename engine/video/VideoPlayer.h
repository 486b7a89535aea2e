// Plays a video file (MP4 and whatever else FFmpeg reads) into a texture that a raw image shows.
// Prepare opens the file and decodes the first frame; the player then advances with game time or
// real time each frame. Headless runs decode and count frames the same way; nothing is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/render/Texture2D.h"

namespace engine {

class RawImage;

namespace detail {
class VideoDecoder;
}

enum class VideoTimeReference { GameTime = 0, RealTime = 1 };

class VideoPlayer : public Behaviour {
public:
    // Largest frame kept; bigger videos are scaled down to fit (aspect kept).
    static constexpr int kMaxFrameSize = 1024;

    // A file path, or a file:// URL. Other schemes end in the error event.
    std::string url;
    bool playOnAwake = false;
    // Plays as soon as it is prepared (a Play before preparing always does).
    bool playWhenPrepared = true;
    bool isLooping = true;
    VideoTimeReference timeReference = VideoTimeReference::GameTime;
    // Where frames go; without one the player keeps its own texture (texture()).
    Ref<RawImage> targetRawImage;
    // A fixed-size output (a render target): frames are scaled into its size when set.
    int targetWidth = 0;
    int targetHeight = 0;

    Signal<VideoPlayer&> prepareCompleted;
    Signal<VideoPlayer&> started;
    Signal<VideoPlayer&> loopPointReached;
    Signal<VideoPlayer&, const std::string&> errorReceived;

    VideoPlayer();
    ~VideoPlayer() override;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Opens `url` and decodes its first frame; prepareCompleted fires (in this call) on success,
    // errorReceived on failure. Preparing again reopens the file.
    void Prepare();
    void Play();
    void Pause();
    // Stops and releases the file; the next Play prepares again.
    void Stop();

    bool isPrepared() const;
    bool isPlaying() const { return playing_; }
    std::uint64_t frameCount() const;
    double frameRate() const;
    // Seconds: frameCount / frameRate (0 before preparing).
    double length() const;
    double time() const { return time_; }
    // Index of the frame on show, -1 before the first.
    std::int64_t frame() const { return frame_; }
    // Frames decoded since the player was made (all loops together).
    std::uint64_t framesDecoded() const { return framesDecoded_; }
    int width() const;
    int height() const;
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const std::string& lastError() const { return lastError_; }

private:
    void Fail(const std::string& message);
    bool ShowNextFrame();
    void Publish();

    std::unique_ptr<detail::VideoDecoder> decoder_;
    std::shared_ptr<Texture2D> texture_;
    bool playing_ = false;
    bool startedSent_ = false;
    double time_ = 0;
    std::int64_t frame_ = -1;
    std::uint64_t framesDecoded_ = 0;
    std::string lastError_;
};

}  // namespace engine
