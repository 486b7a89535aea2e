// TrueType fonts for screen text: a font file read once, a glyph atlas baked once per pixel size
// (Latin-1), and the layout of a text block into glyph quads. No OpenGL here; the UI renderer
// uploads the atlases.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class UiFont {
public:
    static constexpr int kFirstChar = 32;
    static constexpr int kCharCount = 224;  // 32..255

    struct Atlas {
        int pixelSize = 0;
        int width = 0, height = 0;
        std::vector<std::uint8_t> alpha;  // width × height coverage, top row first
        struct Glyph {
            float x0, y0, x1, y1;        // texels in the atlas
            float xoff, yoff, advance;   // pixels; yoff from the baseline, downwards
        };
        Glyph glyphs[kCharCount];
        float ascent = 0, descent = 0, lineGap = 0;  // pixels
        int version = 0;  // changes when the pixels do (uploads compare it)
    };

    // A glyph quad of a laid-out block: local rectangle (the block's units, y up) and atlas texels.
    struct Quad {
        Vector2 min, max;
        Vector2 uvMin, uvMax;
        Color color;
    };

    // Reads the font `name`: content/fonts/NAME.ttf, else the system's DejaVu folder. Throws
    // std::runtime_error naming the places it looked in when the font is missing or unreadable.
    static std::unique_ptr<UiFont> Load(const std::string& name);
    static std::vector<std::filesystem::path> SearchPaths(const std::string& name);

    const std::string& Name() const { return name_; }
    // The atlas for text `pixelSize` pixels high (sizes are rounded to a few steps, so a scaling
    // tween does not bake an atlas per frame).
    const Atlas& AtlasFor(float pixelSize);
    static int QuantizeSize(float pixelSize);
    std::size_t AtlasCount() const { return atlases_.size(); }

    // Lays out `block` for a screen scale of `unitsToPixels` (pixels per block unit): lines broken at
    // the rectangle's width (when it wraps) and at "\n", aligned in the rectangle. Quads are in the
    // block's local units. Returns the atlas used.
    const Atlas& Layout(const UiTextBlock& block, float unitsToPixels, std::vector<Quad>& out);

private:
    UiFont() = default;
    std::string name_;
    std::vector<unsigned char> data_;
    std::map<int, std::unique_ptr<Atlas>> atlases_;
    std::vector<unsigned char> info_;  // the parsed font (stbtt_fontinfo), opaque here
};

}  // namespace engine
