// Draws the screen controls' draw list over the finished 3D frame: textured, coloured triangles
// and text from TrueType glyph atlases, each command clipped to its rectangle, canvases in sorting
// order (the list is already in drawing order). Internal to the renderer; needs the GL context.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/GlHandle.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/UiFont.h"

namespace engine {

class GpuTexture;

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();

    // Into the framebuffer bound now, `width` × `height` pixels. Returns the draw calls made.
    int Draw(const UiDrawList& list, int width, int height);

private:
    struct FontEntry {
        std::unique_ptr<UiFont> font;  // null when it could not be loaded (reported once)
        std::map<int, std::pair<int, gl::Texture>> textures;  // pixel size -> (atlas version, texture)
    };
    GLuint AtlasTexture(FontEntry& f, const UiFont::Atlas& a);
    GLuint TextureFor(const std::shared_ptr<Texture2D>& tex);
    void Flush(std::vector<UiVertex>& vertices, GLuint texture, bool alphaTexture);

    ShaderProgram program_;
    GLint uScreen_ = -1, uTex_ = -1, uAlphaTex_ = -1;
    gl::VertexArray vao_;
    gl::Buffer vbo_;
    gl::Texture white_;
    std::unordered_map<std::string, FontEntry> fonts_;
    struct CachedTexture {
        std::weak_ptr<Texture2D> source;
        gl::Texture gpu;
    };
    std::unordered_map<const Texture2D*, CachedTexture> textures_;
    std::vector<UiVertex> scratch_;
    std::vector<UiFont::Quad> quads_;
    int drawCalls_ = 0;
    long frames_ = 0;
};

}  // namespace engine
