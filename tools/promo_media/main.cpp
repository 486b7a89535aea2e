// Writes the in-house ads' sample media: a picture (PNG) or a short MP4 video (MPEG-4 part 2 in an
// MP4 file), each a coloured card with a pattern that tells one promoted game from another.
//   promo_media png OUT.png WIDTH HEIGHT R G B
//   promo_media video OUT.mp4 WIDTH HEIGHT FRAMES FPS R G B
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

// Plain ints straight from the command line; Paint clamps its results, so a value such as 300 ends
// at 255 at most.
struct Rgb {
    int r, g, b;
};

// The card at time t (0..1 over a loop): a vertical gradient of the colour, a ring and a bar that
// moves across.
void Paint(std::vector<std::uint8_t>& px, int w, int h, Rgb c, double t) {
    // Sizes and clears the buffer, so one vector can serve all frames. The cast comes first so
    // that the product is computed as size_t and not as int.
    px.assign(static_cast<std::size_t>(w) * h * 3, 0);
    const double cx = w * 0.5, cy = h * 0.45, radius = std::min(w, h) * 0.28;
    const int barX = static_cast<int>(t * w);
    for (int y = 0; y < h; ++y) {
        // Runs from 1.0 in the top row down towards 0.55; at half height it is 0.775.
        const double shade = 0.55 + 0.45 * (1.0 - static_cast<double>(y) / h);
        for (int x = 0; x < w; ++x) {
            double r = c.r * shade, g = c.g * shade, b = c.b * shade;
            const double d = std::hypot(x - cx, y - cy);
            // The ring is a band of 12% of the radius to either side. A 64x48 card has a radius of
            // 13.44, so the band lies between about 11.8 and 15.1 pixels from the centre.
            if (std::abs(d - radius) < radius * 0.12) r = g = b = 245;
            // The inner disc takes a pale opposite of the colour: a red of 200 gives 195, a red of
            // 0 gives 255. It ends at half the radius, well inside the ring.
            if (d < radius * 0.5) {
                r = 255 - c.r * 0.3;
                g = 255 - c.g * 0.3;
                b = 255 - c.b * 0.3;
            }
            // The bar is centred on barX and cut off at the edges, not wrapped: at t = 0 only its
            // right half shows.
            if (y > h * 0.8 && y < h * 0.9 && std::abs(x - barX) < w * 0.08) r = g = b = 250;
            auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
            // Clamped before the cast, because converting a double outside the byte's range is
            // undefined.
            p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0, 255.0));
            p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0, 255.0));
            p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0, 255.0));
        }
    }
}

// Returns the exit code 1, so a caller can report and leave in one statement.
int Fail(const std::string& what) {
    std::fprintf(stderr, "promo_media: %s\n", what.c_str());
    return 1;
}

int Png(const char* out, int w, int h, Rgb c) {
    std::vector<std::uint8_t> px;
    // The fixed time puts the bar left of the middle, at x = 19 on a card 64 wide.
    Paint(px, w, h, c, 0.3);
    return stbi_write_png(out, w, h, 3, px.data(), w * 3) ? 0 : Fail(std::string("cannot write ") + out);
}

// One frame may yield no packet or several, so packets are drained until the encoder wants more
// input (EAGAIN) or is finished (EOF); both count as success. A null frame starts the final flush.
int Encode(AVFormatContext* fmt, AVCodecContext* enc, AVStream* st, AVFrame* frame, AVPacket* pkt) {
    int rc = avcodec_send_frame(enc, frame);
    if (rc < 0) return rc;
    for (;;) {
        rc = avcodec_receive_packet(enc, pkt);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
        if (rc < 0) return rc;
        // The encoder counts in 1/fps, but the muxer may have chosen another unit for the stream.
        // At 12 fps and a stream unit of 1/12288, frame 3 becomes 3072.
        av_packet_rescale_ts(pkt, enc->time_base, st->time_base);
        pkt->stream_index = st->index;
        // Takes over the packet's data and leaves the packet blank, so it can be filled again
        // without an unref.
        rc = av_interleaved_write_frame(fmt, pkt);
        if (rc < 0) return rc;
    }
}

int Video(const char* out, int w, int h, int frames, int fps, Rgb c) {
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, "mp4", out) < 0 || !fmt) return Fail("no mp4 muxer");
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return Fail("no MPEG-4 encoder");
    AVStream* st = avformat_new_stream(fmt, nullptr);
    AVCodecContext* enc = avcodec_alloc_context3(codec);
    enc->width = w;
    enc->height = h;
    // With this unit a frame's timestamp is simply its number.
    enc->time_base = AVRational{1, fps};
    enc->framerate = AVRational{fps, 1};
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->gop_size = fps;
    enc->bit_rate = 400000;
    // MP4 keeps the codec's setup data in the file header, so the encoder has to be told before it
    // is opened.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(enc, codec, nullptr) < 0) return Fail("cannot open the encoder");
    // Done after opening, which fills in the setup data, and before the header that stores it.
    avcodec_parameters_from_context(st->codecpar, enc);
    st->time_base = enc->time_base;
    if (avio_open(&fmt->pb, out, AVIO_FLAG_WRITE) < 0) return Fail(std::string("cannot write ") + out);
    if (avformat_write_header(fmt, nullptr) < 0) return Fail("cannot write the header");

    AVFrame* frame = av_frame_alloc();
    frame->format = enc->pix_fmt;
    frame->width = w;
    frame->height = h;
    // Needs the format and size set above. Rows may be padded, so the scaler gets the frame's own
    // linesize.
    av_frame_get_buffer(frame, 0);
    AVPacket* pkt = av_packet_alloc();
    SwsContext* sws = sws_getContext(w, h, AV_PIX_FMT_RGB24, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<std::uint8_t> px;
    for (int i = 0; i < frames; ++i) {
        // t stops short of 1, so the last frame leads into the first when the clip loops: with 12
        // frames it ends at 11/12.
        Paint(px, w, h, c, static_cast<double>(i) / frames);
        // The encoder may still hold the previous picture; this gives the frame a buffer of its
        // own before it is overwritten.
        av_frame_make_writable(frame);
        const std::uint8_t* src[1] = {px.data()};
        const int srcStride[1] = {w * 3};
        sws_scale(sws, src, srcStride, 0, h, frame->data, frame->linesize);
        frame->pts = i;
        if (Encode(fmt, enc, st, frame, pkt) < 0) return Fail("encoding failed");
    }
    // Gets out the packets the encoder still holds back; without it the clip could lose its last
    // frames.
    if (Encode(fmt, enc, st, nullptr, pkt) < 0) return Fail("encoding failed");
    // Writes the index that players need, so it has to come after the last packet and before the
    // file is closed.
    av_write_trailer(fmt);
    sws_freeContext(sws);
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    avio_closep(&fmt->pb);
    avformat_free_context(fmt);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    // argc includes the program's name: seven arguments for a picture make 8, nine for a video
    // make 10.
    if (kind == "png" && argc == 8)
        return Png(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), {std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7])});
    if (kind == "video" && argc == 10)
        return Video(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]),
                     {std::atoi(argv[7]), std::atoi(argv[8]), std::atoi(argv[9])});
    std::fprintf(stderr,
                 "usage: promo_media png OUT.png WIDTH HEIGHT R G B\n"
                 "       promo_media video OUT.mp4 WIDTH HEIGHT FRAMES FPS R G B\n");
    // 2 marks a wrong command line, apart from the 1 that Fail returns.
    return 2;
}
