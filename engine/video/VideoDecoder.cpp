#include "engine/video/VideoDecoder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace engine::detail {

namespace {
std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}
// The decoder keeps a pool of frames of the stated size (and reference frames beside them), so a
// few hundred bytes stating a huge frame would make it reserve hundreds of megabytes. Promotional
// clips are phone videos: at most 4096 on a side and a 1920 x 1080 frame's worth of pixels.
constexpr int kMaxSide = 4096;
constexpr long long kMaxPixels = 1920LL * 1080LL;

bool FrameSizeFits(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           static_cast<long long>(width) * height <= kMaxPixels;
}
}  // namespace

struct VideoDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* sws = nullptr;
    // The converter writes into this picture of rows padded to 64 bytes (its vector code may run
    // past a row's last pixel), then the rows are copied out bottom first.
    std::uint8_t* converted[4] = {};
    int convertedStride[4] = {};
    int stream = -1;
    bool flushing = false;
    bool ended = false;

    ~Impl() {
        av_freep(&converted[0]);
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

VideoDecoder::VideoDecoder(const std::string& path, int maxWidth, int maxHeight) : impl_(std::make_unique<Impl>()) {
    av_log_set_level(AV_LOG_QUIET);
    auto& m = *impl_;
    int rc = avformat_open_input(&m.format, path.c_str(), nullptr, nullptr);
    if (rc < 0) throw std::runtime_error("cannot open " + path + ": " + AvError(rc));
    // A picture opens as a one-frame stream through FFmpeg's image readers; it is no video.
    const std::string reader = m.format->iformat && m.format->iformat->name ? m.format->iformat->name : "";
    if (reader == "image2" || (reader.size() > 5 && reader.ends_with("_pipe")))
        throw std::runtime_error("\"" + path + "\" is a picture, not a video");
    rc = avformat_find_stream_info(m.format, nullptr);
    if (rc < 0) throw std::runtime_error("no stream information: " + AvError(rc));
    const AVCodec* decoder = nullptr;
    m.stream = av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (m.stream < 0 || !decoder) throw std::runtime_error("no video stream that can be decoded");
    AVStream* st = m.format->streams[m.stream];
    m.codec = avcodec_alloc_context3(decoder);
    if (!m.codec) throw std::runtime_error("out of memory");
    rc = avcodec_parameters_to_context(m.codec, st->codecpar);
    if (rc < 0) throw std::runtime_error("bad codec parameters: " + AvError(rc));
    // A size the container states (zero: the bitstream says) must fit before the decoder opens.
    if ((st->codecpar->width != 0 || st->codecpar->height != 0) && !FrameSizeFits(st->codecpar->width, st->codecpar->height))
        throw std::runtime_error("bad frame size " + std::to_string(st->codecpar->width) + "x" +
                                 std::to_string(st->codecpar->height));
    m.codec->thread_count = 1;
    // Frames the bitstream states larger than this are refused by the decoder itself, before it
    // reserves them.
    m.codec->max_pixels = kMaxPixels;
    rc = avcodec_open2(m.codec, decoder, nullptr);
    if (rc < 0) throw std::runtime_error("cannot open the decoder: " + AvError(rc));
    if (!FrameSizeFits(m.codec->width, m.codec->height))
        throw std::runtime_error("bad frame size " + std::to_string(m.codec->width) + "x" + std::to_string(m.codec->height));
    m.packet = av_packet_alloc();
    m.frame = av_frame_alloc();
    if (!m.packet || !m.frame) throw std::runtime_error("out of memory");

    // The base rate is the one the file was made at; the average is skewed by the last frame's
    // duration in short clips.
    AVRational rate = st->r_frame_rate.num > 0 && st->r_frame_rate.den > 0 ? st->r_frame_rate : st->avg_frame_rate;
    frameRate_ = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 25.0;
    if (st->nb_frames > 0) {
        frameCount_ = static_cast<std::uint64_t>(st->nb_frames);
    } else if (st->duration > 0) {
        frameCount_ = static_cast<std::uint64_t>(av_q2d(st->time_base) * static_cast<double>(st->duration) * frameRate_ + 0.5);
    } else if (m.format->duration > 0) {
        frameCount_ = static_cast<std::uint64_t>(static_cast<double>(m.format->duration) / AV_TIME_BASE * frameRate_ + 0.5);
    }

    const double scale = std::min({1.0, static_cast<double>(maxWidth) / m.codec->width, static_cast<double>(maxHeight) / m.codec->height});
    outWidth_ = std::max(1, static_cast<int>(m.codec->width * scale));
    outHeight_ = std::max(1, static_cast<int>(m.codec->height * scale));
    if (av_image_alloc(m.converted, m.convertedStride, outWidth_, outHeight_, AV_PIX_FMT_RGBA, 64) < 0)
        throw std::runtime_error("out of memory");
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Next(std::vector<std::uint8_t>& rgba) {
    auto& m = *impl_;
    for (;;) {
        int rc = avcodec_receive_frame(m.codec, m.frame);
        if (rc == 0) break;
        if (rc == AVERROR_EOF) {
            m.ended = true;
            return false;
        }
        if (rc != AVERROR(EAGAIN)) throw std::runtime_error("decoding failed: " + AvError(rc));
        if (m.flushing) {
            m.ended = true;
            return false;
        }
        rc = av_read_frame(m.format, m.packet);
        if (rc < 0) {
            m.flushing = true;
            avcodec_send_packet(m.codec, nullptr);
            continue;
        }
        if (m.packet->stream_index == m.stream) {
            rc = avcodec_send_packet(m.codec, m.packet);
            av_packet_unref(m.packet);
            if (rc < 0 && rc != AVERROR(EAGAIN)) throw std::runtime_error("broken packet: " + AvError(rc));
        } else {
            av_packet_unref(m.packet);
        }
    }
    // A stream may change its frame size mid-way; the new size must fit as the first did.
    if (!FrameSizeFits(m.frame->width, m.frame->height))
        throw std::runtime_error("bad frame size " + std::to_string(m.frame->width) + "x" + std::to_string(m.frame->height));
    m.sws = sws_getCachedContext(m.sws, m.frame->width, m.frame->height, static_cast<AVPixelFormat>(m.frame->format), outWidth_,
                                 outHeight_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.sws) throw std::runtime_error("cannot convert the frame");
    sws_scale(m.sws, m.frame->data, m.frame->linesize, 0, m.frame->height, m.converted, m.convertedStride);
    av_frame_unref(m.frame);
    // Bottom row first.
    const std::size_t row = static_cast<std::size_t>(outWidth_) * 4;
    rgba.resize(row * static_cast<std::size_t>(outHeight_));
    for (int y = 0; y < outHeight_; ++y)
        std::memcpy(rgba.data() + row * static_cast<std::size_t>(y),
                    m.converted[0] + static_cast<std::size_t>(m.convertedStride[0]) * static_cast<std::size_t>(outHeight_ - 1 - y), row);
    return true;
}

void VideoDecoder::Rewind() {
    auto& m = *impl_;
    av_seek_frame(m.format, m.stream, 0, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(m.codec);
    m.flushing = false;
    m.ended = false;
}

}  // namespace engine::detail
