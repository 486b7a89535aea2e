// What the screen-control pass hands the renderer each frame: coloured, textured triangles in
// screen pixels (origin bottom-left) and blocks of text to lay out, each with a clip rectangle, in
// drawing order. Plain data: the control pass fills it headless as well; no OpenGL here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct UiVertex {
    Vector2 position{0, 0};  // screen pixels
    Vector2 uv{0, 0};
    Color color{1, 1, 1, 1};
};

// One run of text in one colour.
struct UiTextRun {
    std::string text;
    Color color{1, 1, 1, 1};
};

// A block of text laid out by the renderer in the local rectangle `rect` (x, y, width, height, in
// the element's own units), then mapped to screen pixels by the affine map `axisX`, `axisY`,
// `origin` (pixel = origin + axisX * x + axisY * y).
struct UiTextBlock {
    std::vector<UiTextRun> runs;
    Vector4 rect{0, 0, 0, 0};
    Vector2 axisX{1, 0}, axisY{0, 1}, origin{0, 0};
    float fontSize = 14;     // local units
    float lineSpacing = 1;   // multiple of the font's line height
    int alignment = 0;       // TextAnchor: 0 upper-left ... 8 lower-right
    bool wrap = true;        // wrap at the rectangle's width
    std::string font;        // font file name without ending ("DejaVuSans")
};

struct UiDrawCommand {
    enum class Kind { Triangles, Text };
    Kind kind = Kind::Triangles;
    // Triangles: vertices [firstVertex, firstVertex + vertexCount), three per triangle. Null
    // texture draws plain colour.
    std::shared_ptr<Texture2D> texture;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    // Text: index into UiDrawList::texts.
    int text = -1;
    // Screen pixels x0, y0, x1, y1; only meaningful with `clipped`.
    Vector4 clip{0, 0, 0, 0};
    bool clipped = false;
    int canvasOrder = 0;  // sorting order of the canvas the command belongs to
};

class UiDrawList {
public:
    std::vector<UiVertex> vertices;
    std::vector<UiDrawCommand> commands;
    // Blocks [0, textCount) are this frame's; the rest are kept for their storage.
    std::vector<UiTextBlock> texts;
    std::size_t textCount = 0;
    int screenWidth = 0, screenHeight = 0;

    // Keeps the capacity, so a steady frame allocates nothing.
    void Clear() {
        vertices.clear();
        commands.clear();
        textCount = 0;
    }
    // A block for this frame, holding last use's runs for their storage (the caller resizes and
    // overwrites them); its index is textCount - 1.
    UiTextBlock& NewText() {
        if (textCount == texts.size()) texts.emplace_back();
        return texts[textCount++];
    }
};

}  // namespace engine
