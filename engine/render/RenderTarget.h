// An off-screen framebuffer with an RGBA8 colour buffer and a depth buffer, optionally
// multisampled. Internal to the renderer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/GlHandle.h"

namespace engine {

class RenderTarget {
public:
    // Throws std::runtime_error when the driver cannot make the framebuffer complete.
    RenderTarget(int width, int height, int samples);
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    GLuint framebuffer() const { return fbo_.get(); }

    // Draws into this target over its whole size.
    void Bind() const;
    // Copies the colour into `dst` (0: the window's framebuffer of the given size), scaling with
    // linear filtering when the sizes differ. A multisampled source resolves here; it must then be
    // of the same size as the destination.
    void BlitTo(GLuint dst, int dstWidth, int dstHeight) const;
    // RGBA8, bottom row first; only for targets without multisampling.
    std::vector<std::uint8_t> ReadPixels() const;

private:
    int width_, height_, samples_;
    gl::Framebuffer fbo_;
    gl::Renderbuffer colour_;
    gl::Renderbuffer depth_;
};

}  // namespace engine
