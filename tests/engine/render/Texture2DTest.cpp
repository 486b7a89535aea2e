/*
 * Checks how images are loaded, encoded, saved and refused, with small pictures whose every byte
 * is known. PngTopRowFirst writes PNGs without using Texture2D, so the loading test can pin down
 * the row order; a round trip through EncodePng and Decode alone would not notice if both had it
 * upside down. The refusal tests damage such a PNG at chosen offsets or pass foreign formats, then
 * look for the reason in the exception's message.
 */
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "tests/engine/render/TempContent.h"

namespace engine {
namespace {

// A PNG made by the image library straight from rows given top row first, as an image editor
// would save it.
std::vector<std::uint8_t> PngTopRowFirst(int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // The callback captures nothing, so it can be passed as a plain function pointer, and
            // the vector arrives through ctx. It appends, so output delivered in several pieces is
            // joined in order.
            auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

TEST(Texture2D, PngLoadsWithTheBottomRowFirst) {
    testing::TempContent dir;
    // Top row red, bottom row blue; the right column of the bottom row green.
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 255, 0, 128};
    auto file = dir.WriteBytes("t.png", PngTopRowFirst(2, 2, px));
    auto tex = Texture2D::LoadPng(file);
    EXPECT_EQ(tex->name(), "t");
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->height(), 2);
    // Row 0 is the bottom one, so this pixel comes from the second half of px, bytes 8 to 11.
    EXPECT_EQ(tex->GetPixel(0, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(tex->GetPixel(1, 0), (Color{0, 1, 0, 128 / 255.0f}));
    EXPECT_EQ(tex->GetPixel(0, 1), (Color{1, 0, 0, 1}));
    // In a flat array x = 2, y = 0 would be index 2, the valid pixel (0, 1), so each coordinate
    // has to be checked by itself.
    EXPECT_THROW(tex->GetPixel(2, 0), std::out_of_range);
    EXPECT_THROW(tex->GetPixel(0, -1), std::out_of_range);
}

TEST(Texture2D, EncodedPngDecodesToTheSamePixels) {
    std::vector<std::uint8_t> px;
    // Red runs from 0 to 14 * 17 = 238 without wrapping, so all 15 pixels differ and a swapped row
    // or column would show.
    for (int i = 0; i < 3 * 5; ++i)
        px.insert(px.end(), {static_cast<std::uint8_t>(i * 17), static_cast<std::uint8_t>(255 - i), 7, 200});
    Texture2D tex(3, 5, px, "grad");
    auto bytes = tex.EncodePng();
    auto back = Texture2D::Decode(bytes.data(), bytes.size(), "back");
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 5);
    EXPECT_EQ(back->pixels(), px);
}

TEST(Texture2D, SavePngReplacesTheFileWholeOrReportsWhy) {
    testing::TempContent dir;
    auto file = dir.root() / "shot.png";
    // A channel of 0.5 is 127.5 in bytes and is stored as 128, the value expected on reading back.
    Texture2D::Solid(4, 4, {1, 0.5f, 0, 1})->SavePng(file);
    EXPECT_EQ(Texture2D::LoadPng(file)->GetPixel(3, 3), (Color{1, 128 / 255.0f, 0, 1}));
    EXPECT_FALSE(std::filesystem::exists(dir.root() / "shot.png.tmp"));
    try {
        Texture2D::Solid(1, 1, {})->SavePng(dir.root() / "missing" / "shot.png");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot write"), std::string::npos) << e.what();
    }
}

TEST(Texture2D, BadImageFilesAreRefusedWithTheReason) {
    auto png = PngTopRowFirst(2, 2, std::vector<std::uint8_t>(16, 255));
    // A header that claims an image of 100000 × 4 pixels.
    auto huge = png;
    // The width follows the 8-byte signature and the header chunk's length and type, at byte 16,
    // high byte first: 0x000186A0 = 100000.
    huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x86, huge[19] = 0xA0;
    // A chunk that declares 1.7 GB in a file of a few hundred bytes: the reader would reserve it.
    auto lying = png;
    // The 12 covers a chunk's length, type and checksum, and the 13 the header's data, so byte 33
    // starts the next chunk's length.
    const std::size_t idat = 8 + 12 + 13;  // signature, then the header chunk
    lying[idat] = 0x67, lying[idat + 1] = 0x00, lying[idat + 2] = 0x7a, lying[idat + 3] = 0xf4;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* words;
    } cases[] = {
        {"empty", {}, "empty"},
        {"chunk longer than the file", lying, "a chunk runs past the end of the file"},
        {"text", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, "not a readable image"},
        {"truncated", std::vector<std::uint8_t>(png.begin(), png.begin() + 40), "'x'"},
        {"huge", huge, "larger than 8192"},
        // 19 bytes of a run-length TGA stating 8192 × 8192: its reader would reserve 256 MB first.
        {"tga", {0x10, 0x00, 0x0a, 0xca, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x2c, 0x00, 0x00, 0x20, 0x00, 0x20, 0x20, 0x00, 0x06},
         "neither PNG nor JPEG"},
        {"bmp", {'B', 'M', 0x3a, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0x18, 0},
         "neither PNG nor JPEG"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Texture2D::Decode(c.bytes.data(), c.bytes.size(), "x");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Texture2D::LoadPng("/nonexistent/t.png"), std::runtime_error);
}

TEST(Texture2D, ConstructorRefusesSizesThatDoNotFitThePixels) {
    struct Case {
        int w, h;
        std::size_t bytes;
    } cases[] = {{0, 1, 0}, {1, -1, 4}, {Texture2D::kMaxSize + 1, 1, 4}, {2, 2, 15}, {2, 2, 17}};
    for (auto& c : cases)
        EXPECT_THROW(Texture2D(c.w, c.h, std::vector<std::uint8_t>(c.bytes)), std::invalid_argument)
            << c.w << "x" << c.h;
    // The pixels would take 40 GB, so the size has to be refused before they are allocated.
    EXPECT_THROW(Texture2D::Solid(100000, 100000, {}), std::invalid_argument);
    EXPECT_NO_THROW(Texture2D(2, 2, std::vector<std::uint8_t>(16)));
}

}  // namespace
}  // namespace engine
