/*
 * Turns a UI draw list into OpenGL triangle draws, at most one per command. Draw sets blending and
 * write masks, then walks the commands in order: ready triangles are copied from the list's
 * vertices, text is laid out by its font into quads, and both pass through scratch_ to Flush.
 * Pictures and glyph atlases are uploaded when first needed and kept in caches. Flush relies on
 * the program, vertex array and buffer that Draw has bound.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Debug.h"

namespace engine {

namespace {

// Maps 0..u_screen to clip space -1..1 with y up. With u_screen 800 × 600, (0, 0) is the
// bottom-left corner and (400, 300) lands on (0, 0), the centre.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Glyph atlases hold coverage in the red channel; pictures are straight RGBA.
const char* kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform int u_alphaTex;
out vec4 o_color;
void main() {
    vec4 t = texture(u_tex, v_uv);
    o_color = u_alphaTex == 1 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
)";

gl::Texture MakeTexture(int w, int h, GLenum format, const void* pixels, bool smooth) {
    GLuint id = 0;
    glGenTextures(1, &id);
    gl::Texture t(id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With the default alignment of 4, a one-byte-per-pixel atlas whose
    // width is not a multiple of 4 would be read skewed, so the default is put back only after the
    // upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave the
    // texture incomplete, so a plain filter has to be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

UiRenderer::UiRenderer() : program_(kUiVertex, kUiFragment) {
    uScreen_ = program_.Uniform("u_screen");
    uTex_ = program_.Uniform("u_tex");
    uAlphaTex_ = program_.Uniform("u_alphaTex");
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    vao_ = gl::VertexArray(vao);
    glGenBuffers(1, &vbo);
    vbo_ = gl::Buffer(vbo);
    glBindVertexArray(vao);
    // Each glVertexAttribPointer call records the buffer bound at that moment, so the buffer must
    // be bound before the attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    // Sampling white gives 1 in all four channels, so commands without a picture keep their vertex
    // colour and need no shader of their own.
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, GL_RGBA, whitePixel, false);
}

UiRenderer::~UiRenderer() = default;

// The cache is keyed by address but holds the source weakly, so it does not keep a picture alive.
// A null picture gets the white pixel.
GLuint UiRenderer::TextureFor(const std::shared_ptr<Texture2D>& tex) {
    if (!tex) return white_.get();
    auto& e = textures_[tex.get()];
    // The address may belong to a new texture once the old one is gone.
    if (!e.gpu || e.source.lock() != tex) {
        e.source = tex;
        e.gpu = MakeTexture(tex->width(), tex->height(), GL_RGBA, tex->pixels().data(), true);
    }
    return e.gpu.get();
}

GLuint UiRenderer::AtlasTexture(FontEntry& f, const UiFont::Atlas& a) {
    auto& slot = f.textures[a.pixelSize];
    // A fresh slot starts at version 0, which is also an atlas's initial version, so the version
    // alone cannot tell that nothing has been uploaded yet.
    if (!slot.second || slot.first != a.version) {
        slot.first = a.version;
        slot.second = MakeTexture(a.width, a.height, GL_RED, a.alpha.data(), true);
    }
    return slot.second.get();
}

// Draws the vertices in one call and empties the vector, keeping its capacity for the next
// command. An empty vector costs no draw call and is not counted.
void UiRenderer::Flush(std::vector<UiVertex>& vertices, GLuint texture, bool alphaTexture) {
    if (vertices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(uAlphaTex_, alphaTexture ? 1 : 0);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++drawCalls_;
    vertices.clear();
}

int UiRenderer::Draw(const UiDrawList& list, int width, int height) {
    drawCalls_ = 0;
    if (list.commands.empty()) return 0;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The frame stays opaque, as the 3D pass leaves it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glUseProgram(program_.id());
    // The list is laid out for its own screen size; a window of another size scales it.
    const float sw = list.screenWidth > 0 ? static_cast<float>(list.screenWidth) : static_cast<float>(width);
    const float sh = list.screenHeight > 0 ? static_cast<float>(list.screenHeight) : static_cast<float>(height);
    // glUniform calls act on the program in use, so they must follow glUseProgram.
    glUniform2f(uScreen_, sw, sh);
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    const float toWindowX = static_cast<float>(width) / sw, toWindowY = static_cast<float>(height) / sh;
    for (const auto& c : list.commands) {
        if (c.clipped) {
            // The clip holds the minimum corner in x, y and the maximum corner in z, w. An empty
            // rectangle skips the whole command.
            const Vector4 r = c.clip;
            if (r.z <= r.x || r.w <= r.y) continue;
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards so that partly covered edge pixels stay visible. For a list 1920
            // wide in a window 960 wide the scale is 0.5: a clip from 101 to 303 becomes 50.5 to
            // 151.5, hence x0 = 50, x1 = 152 and a scissor width of 102.
            const int x0 = static_cast<int>(std::floor(r.x * toWindowX)), y0 = static_cast<int>(std::floor(r.y * toWindowY));
            const int x1 = static_cast<int>(std::ceil(r.z * toWindowX)), y1 = static_cast<int>(std::ceil(r.w * toWindowY));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (c.kind == UiDrawCommand::Kind::Triangles) {
            // Copied because the list is const and Flush empties the vector it is given.
            scratch_.assign(list.vertices.begin() + c.firstVertex, list.vertices.begin() + c.firstVertex + c.vertexCount);
            Flush(scratch_, TextureFor(c.texture), false);
            continue;
        }
        // Checked against textCount, not the size of texts, so blocks past the count are never
        // drawn.
        if (c.text < 0 || static_cast<std::size_t>(c.text) >= list.textCount) continue;
        const UiTextBlock& block = list.texts[static_cast<std::size_t>(c.text)];
        auto& entry = fonts_[block.font];
        // After a failed try the font is still null but the map is no longer empty, which keeps
        // the load from being repeated every frame.
        if (!entry.font && entry.textures.empty()) {
            try {
                entry.font = UiFont::Load(block.font);
            } catch (const std::exception& e) {
                Debug::LogError(std::string("text: ") + e.what());
            }
            // Marks the name as tried, so a missing font is reported once.
            entry.textures[-1];
        }
        if (!entry.font) continue;
        // Pixels per block unit, measured along the block's vertical axis: an axisY of (0, 2) in a
        // window at half scale gives 2 × 0.5 = 1.
        const float unitsToPixels = glm::length(block.axisY) * toWindowY;
        const UiFont::Atlas& atlas = entry.font->Layout(block, unitsToPixels, quads_);
        scratch_.clear();
        auto at = [&](Vector2 p) { return block.origin + block.axisX * p.x + block.axisY * p.y; };
        for (const auto& q : quads_) {
            const UiVertex v0{at(q.min), {q.uvMin.x, q.uvMin.y}, q.color};
            const UiVertex v1{at({q.min.x, q.max.y}), {q.uvMin.x, q.uvMax.y}, q.color};
            const UiVertex v2{at(q.max), {q.uvMax.x, q.uvMax.y}, q.color};
            const UiVertex v3{at({q.max.x, q.min.y}), {q.uvMax.x, q.uvMin.y}, q.color};
            // Two triangles sharing the diagonal v0 to v2. A mirrored block reverses their
            // winding, which does no harm while face culling is off.
            scratch_.insert(scratch_.end(), {v0, v1, v2, v0, v2, v3});
        }
        // Layout must run first, since it returns the atlas whose size and version choose the
        // texture here.
        Flush(scratch_, AtlasTexture(entry, atlas), true);
    }
    // The colour mask also governs glClear, so alpha writes must be enabled again for later
    // passes. Depth testing and face culling remain off on return.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    // Every 600th drawn frame drops cache entries whose picture is gone. Calls with an empty list
    // return earlier and do not count.
    if (++frames_ % 600 == 0) std::erase_if(textures_, [](const auto& kv) { return kv.second.source.expired(); });
    return drawCalls_;
}

}  // namespace engine
