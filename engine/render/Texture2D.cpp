/*
 * Keeps RGBA8 pictures in memory, bottom row first, and converts them from and to image files.
 * LoadPng reads a file and hands its bytes to Decode, which checks format, size and structure
 * before decoding and ends in the constructor; Solid ends there too. SavePng goes the other way
 * through EncodePng. Files hold the top row first, so Decode and EncodePng each reverse the rows,
 * and a change to one needs the same change in the other. Failures are reported by exceptions.
 */
#include "engine/render/Texture2D.h"
#include "engine/io/QuoteInput.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

namespace {
void CheckSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize)
        throw std::invalid_argument("texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " out of range");
}
}  // namespace

Texture2D::Texture2D(int width, int height, std::vector<std::uint8_t> pixels, std::string name)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(pixels)) {
    // The size is checked before the product below is formed: a negative side cast to size_t would
    // become a huge number.
    CheckSize(width, height);
    if (pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw std::invalid_argument("texture pixel data does not match its size");
}

std::shared_ptr<Texture2D> Texture2D::Solid(int width, int height, Color color, std::string name) {
    // Checked here as well as in the constructor, because the buffer is allocated before the
    // constructor runs.
    CheckSize(width, height);
    // Clamps, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut
    // to 255.
    auto byte = [](float v) { return static_cast<std::uint8_t>(math::Clamp01(v) * 255.0f + 0.5f); };
    const std::uint8_t texel[4] = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = texel[i % 4];
    return std::make_shared<Texture2D>(width, height, std::move(px), std::move(name));
}

// The format is judged by the bytes and not by the extension, so a JPEG loads here too. The
// texture is named after the file without its extension: "a/stone.png" becomes "stone".
std::shared_ptr<Texture2D> Texture2D::LoadPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + file.string());
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("cannot read " + file.string());
    return Decode(bytes.data(), bytes.size(), file.stem().string());
}

namespace {

// The reader takes a PNG chunk's declared length on trust and reserves it before reading, so a
// few damaged bytes would make it ask for gigabytes. Every chunk up to IEND must lie inside the
// bytes; nullptr when they do (or the bytes are no PNG), else what is wrong.
const char* PngChunksOutOfBounds(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, signature, 8) != 0) return nullptr;
    std::size_t at = 8;
    while (true) {
        // A chunk takes at least 12 bytes: length, type and checksum of 4 each. The subtraction
        // cannot wrap, since at never passes size.
        if (size - at < 12) return "it ends inside a chunk";
        const std::uint32_t length = (std::uint32_t{data[at]} << 24) | (std::uint32_t{data[at + 1]} << 16) |
                                     (std::uint32_t{data[at + 2]} << 8) | std::uint32_t{data[at + 3]};
        // Compared with the bytes left and not by adding to at, so that a huge length cannot
        // overflow the sum.
        if (length > size - at - 12) return "a chunk runs past the end of the file";
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return nullptr;
        // Steps over one whole chunk: the first, with 13 bytes of data, moves at from 8 to 33.
        // Each step is at least 12 bytes, so the loop ends.
        at += 12 + length;
    }
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::Decode(const std::uint8_t* data, std::size_t size, std::string name) {
    // stb takes the length as an int, so anything above INT32_MAX must be refused before the cast.
    if (size == 0 || size > static_cast<std::size_t>(INT32_MAX))
        throw std::runtime_error(QuoteInput(name) + ": empty or oversized image file");
    const int len = static_cast<int>(size);
    // The picture library reads a dozen formats, and some (TGA, PSD, PNM) reserve the whole picture
    // their header states before reading it, so a few bytes could ask for 256 MB. Pictures here are
    // PNG or JPEG (the formats of model files and store pictures); the others are never opened.
    const bool png = size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
    const bool jpeg = size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    if (!png && !jpeg) throw std::runtime_error(QuoteInput(name) + " is not a readable image: neither PNG nor JPEG");
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so an oversized picture is refused before memory for its pixels is
    // reserved.
    if (!stbi_info_from_memory(data, len, &w, &h, &channels))
        throw std::runtime_error(QuoteInput(name) + " is not a readable image: " + stbi_failure_reason());
    if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize)
        throw std::runtime_error(QuoteInput(name) + " is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                                 std::to_string(kMaxSize) + " on a side");
    if (const char* damage = PngChunksOutOfBounds(data, size))
        throw std::runtime_error(QuoteInput(name) + " could not be decoded: " + damage);
    // The final 4 asks for RGBA whatever the file holds, while channels receives the file's own
    // count. The deleter frees stb's buffer even if the copy below throws.
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(stbi_load_from_memory(data, len, &w, &h, &channels, 4),
                                                      stbi_image_free);
    if (!decoded)
        throw std::runtime_error(QuoteInput(name) + " could not be decoded: " + stbi_failure_reason());
    // Image files store the top row first; textures keep the bottom row first, as GL samples them.
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    std::vector<std::uint8_t> px(row * static_cast<std::size_t>(h));
    // With h = 3, row 0 of the texture is copied from row 2 of the file, row 1 from row 1 and row
    // 2 from row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(px.data() + row * static_cast<std::size_t>(y),
                    decoded.get() + row * static_cast<std::size_t>(h - 1 - y), row);
    return std::make_shared<Texture2D>(w, h, std::move(px), std::move(name));
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw std::out_of_range("texel outside the texture");
    // Row 0 is the bottom one. In a texture 4 wide, x = 1 and y = 2 give (2 * 4 + 1) * 4, byte 36.
    const auto* p = pixels_.data() +
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::vector<std::uint8_t> Texture2D::EncodePng() const {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> topFirst(pixels_.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(topFirst.data() + row * static_cast<std::size_t>(y),
                    pixels_.data() + row * static_cast<std::size_t>(height_ - 1 - y), row);
    std::vector<std::uint8_t> out;
    // stb may deliver the file in several pieces, so each is appended. The lambda captures nothing
    // because it must convert to a plain function pointer; the vector travels through ctx.
    auto append = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        auto* bytes = static_cast<const std::uint8_t*>(data);
        v->insert(v->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &out, width_, height_, 4, topFirst.data(), static_cast<int>(row)))
        throw std::runtime_error(QuoteInput(name_) + " could not be encoded as PNG");
    return out;
}

// Writes a temporary file beside the target and renames it over the target, so a failed write
// leaves an existing picture as it was. Encoding comes first, so a failure there creates no file.
void Texture2D::SavePng(const std::filesystem::path& file) const {
    auto bytes = EncodePng();
    auto tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw std::runtime_error("cannot write " + tmp.string());
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the check because buffered bytes may only fail to reach the disk at this
        // point, for instance when it is full.
        out.close();
        if (!out) {
            std::error_code ignored;
            // The error_code overload does not throw on a file system error, so a failed clean-up
            // cannot hide the write error reported next.
            std::filesystem::remove(tmp, ignored);
            throw std::runtime_error("cannot write " + tmp.string());
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        throw std::runtime_error("cannot write " + file.string() + ": " + ec.message());
    }
}

}  // namespace engine
