// A page has no video decoding library: every file is refused as undecodable, with the reason, so
// a player reports it as it reports a broken file and its owner falls back (a still picture, or
// no video ad).
#include "engine/video/VideoDecoder.h"

#include <stdexcept>

namespace engine::detail {

struct VideoDecoder::Impl {};

VideoDecoder::VideoDecoder(const std::string& path, int, int) {
    throw std::runtime_error("cannot play " + path + ": this build has no video decoder");
}

VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Next(std::vector<std::uint8_t>&) { return false; }

void VideoDecoder::Rewind() {}

}  // namespace engine::detail
