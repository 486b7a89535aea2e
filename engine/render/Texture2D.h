// An RGBA8 image resource (content/resources/NAME.png). Plain data: the renderer uploads it to the
// GPU when a material that uses it is drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture2D {
public:
    // Larger images are refused: no content needs them and a broken header must not make the
    // loader reserve gigabytes.
    static constexpr int kMaxSize = 8192;

    // `pixels` holds width × height RGBA8 texels, bottom row first (texture coordinate v = 0).
    // Throws std::invalid_argument when the size or the pixel count is wrong.
    Texture2D(int width, int height, std::vector<std::uint8_t> pixels, std::string name = "");
    // A texture of one colour.
    static std::shared_ptr<Texture2D> Solid(int width, int height, Color color, std::string name = "");

    // Throws std::runtime_error with the reason when the file cannot be read or is no image that
    // can be decoded.
    static std::shared_ptr<Texture2D> LoadPng(const std::filesystem::path& file);
    static std::shared_ptr<Texture2D> Decode(const std::uint8_t* data, std::size_t size, std::string name);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // (0, 0) is the bottom-left texel; throws std::out_of_range outside the image.
    Color GetPixel(int x, int y) const;

    // The image as a PNG file's bytes (top row first, as image files are).
    std::vector<std::uint8_t> EncodePng() const;
    // Writes the PNG through a temporary file, so a failed write never leaves a half file; throws
    // std::runtime_error with the reason.
    void SavePng(const std::filesystem::path& file) const;

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
