/*
 * Turns a video file into a series of textures, paced by the frame clock. Prepare builds a decoder
 * for the url and shows the first frame, Play prepares by itself when there is no decoder yet, and
 * Update adds the elapsed time to time_ and decodes until frame_ catches up with the frame due. A
 * non-null decoder_ is what "prepared" means, and Stop and Fail reset it. Listeners run inside
 * these calls and may stop the player, so decoder_ is tested again after a notification.
 */
#include "engine/video/VideoPlayer.h"

#include <system_error>

#include "engine/core/Debug.h"
#include "engine/time/Time.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

VideoPlayer::VideoPlayer() = default;
// Defined here because the header only forward-declares VideoDecoder, and unique_ptr needs the
// full type to delete it.
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Start() {
    if (playOnAwake && !playing_) Play();
}

bool VideoPlayer::isPrepared() const { return decoder_ != nullptr; }
std::uint64_t VideoPlayer::frameCount() const { return decoder_ ? decoder_->frameCount() : 0; }
double VideoPlayer::frameRate() const { return decoder_ ? decoder_->frameRate() : 0; }
double VideoPlayer::length() const {
    const double rate = frameRate();
    return rate > 0 ? static_cast<double>(frameCount()) / rate : 0;
}
int VideoPlayer::width() const { return decoder_ ? decoder_->width() : 0; }
int VideoPlayer::height() const { return decoder_ ? decoder_->height() : 0; }

void VideoPlayer::Fail(const std::string& message) {
    decoder_.reset();
    playing_ = false;
    lastError_ = message;
    Debug::LogWarning("VideoPlayer: " + message);
    if (!errorReceived.Empty()) errorReceived.InvokeGuarded("VideoPlayer.errorReceived", *this, lastError_);
}

void VideoPlayer::Prepare() {
    decoder_.reset();
    time_ = 0;
    frame_ = -1;
    startedSent_ = false;
    lastError_.clear();
    std::string path = url;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    if (path.empty() || path.find("://") != std::string::npos) {
        Fail("cannot play \"" + url + "\": only files can be played");
        return;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Fail("cannot play \"" + url + "\": no such file");
        return;
    }
    try {
        const int w = targetWidth > 0 ? targetWidth : kMaxFrameSize;
        const int h = targetHeight > 0 ? targetHeight : kMaxFrameSize;
        decoder_ = std::make_unique<detail::VideoDecoder>(path, w, h);
        if (!ShowNextFrame()) {
            Fail("\"" + url + "\" holds no frame");
            return;
        }
    } catch (const std::exception& e) {
        Fail(e.what());
        return;
    }
    if (!prepareCompleted.Empty()) prepareCompleted.InvokeGuarded("VideoPlayer.prepareCompleted", *this);
    // A prepareCompleted listener may have called Stop, which leaves no decoder to play.
    if (playWhenPrepared && decoder_) Play();
}

void VideoPlayer::Play() {
    if (playing_) return;
    if (!decoder_) {
        // Prepare would otherwise end by calling Play itself; with the setting off for this call,
        // playback starts below, and the setting is then put back.
        const bool was = playWhenPrepared;
        playWhenPrepared = false;
        Prepare();
        playWhenPrepared = was;
        if (!decoder_) return;
    }
    playing_ = true;
    if (!startedSent_) {
        startedSent_ = true;
        if (!started.Empty()) started.InvokeGuarded("VideoPlayer.started", *this);
    }
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
    playing_ = false;
    decoder_.reset();
    time_ = 0;
    frame_ = -1;
}

void VideoPlayer::OnDisable() { Stop(); }

// Needs a non-null decoder_. The counters move only after a frame was decoded, so the first one
// takes frame_ from -1 to 0.
bool VideoPlayer::ShowNextFrame() {
    std::vector<std::uint8_t> pixels;
    if (!decoder_->Next(pixels)) return false;
    ++frame_;
    ++framesDecoded_;
    // A new texture per frame: the renderer uploads a texture it has not seen before.
    texture_ = std::make_shared<Texture2D>(decoder_->width(), decoder_->height(), std::move(pixels), url);
    Publish();
    return true;
}

void VideoPlayer::Publish() {
    if (auto* raw = targetRawImage.Get()) raw->texture = texture_;
}

void VideoPlayer::Update() {
    if (!playing_ || !decoder_) return;
    const double dt = timeReference == VideoTimeReference::RealTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    time_ += dt;
    const double rate = decoder_->frameRate();
    // Frames due by now; a long frame skips ahead rather than playing slow.
    const auto due = static_cast<std::int64_t>(time_ * rate);
    try {
        int guard = 0;
        // At 25 frames a second, 0.5 s gives due 12, so a player on frame 10 decodes 11 and 12. At
        // most 120 passes run per Update; time_ is kept, so the rest is made up in later ones.
        while (frame_ < due && guard++ < 120) {
            if (ShowNextFrame()) continue;
            if (!loopPointReached.Empty()) loopPointReached.InvokeGuarded("VideoPlayer.loopPointReached", *this);
            if (!decoder_) return;  // stopped from the notification
            if (!isLooping) {
                playing_ = false;
                return;
            }
            decoder_->Rewind();
            // Takes off one full run but keeps the overshoot: after 50 frames at 25 a second, 2.04
            // s becomes 0.04 s.
            time_ -= static_cast<double>(frame_ + 1) / rate;
            if (time_ < 0) time_ = 0;
            frame_ = -1;
            if (!ShowNextFrame()) {
                Fail("\"" + url + "\" cannot be played again");
                return;
            }
            break;
        }
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}

}  // namespace engine
