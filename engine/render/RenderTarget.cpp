/*
 * Wraps a framebuffer whose colour and depth live in renderbuffers, which can be drawn into,
 * copied or read back but not sampled as textures. The size and sample count are fixed at
 * construction, so a change needs a new object. The constructor and BlitTo leave framebuffer 0
 * bound, so a caller must bind its target again before drawing.
 */
#include "engine/render/RenderTarget.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
GLuint NewFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return n;
}
GLuint NewRenderbuffer() {
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    return n;
}
// Leaves the renderbuffer bound. Colour and depth need the same sample count, or the framebuffer
// is incomplete.
void Storage(GLuint rb, int samples, GLenum format, int w, int h) {
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
}
}  // namespace

RenderTarget::RenderTarget(int width, int height, int samples)
    : width_(width),
      height_(height),
      samples_(samples),
      fbo_(NewFramebuffer()),
      colour_(NewRenderbuffer()),
      depth_(NewRenderbuffer()) {
    Storage(colour_.get(), samples, GL_RGBA8, width, height);
    Storage(depth_.get(), samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbinds before the check below can throw, so a failure does not leave the incomplete
    // framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("render target " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                                 std::to_string(samples) + " samples is incomplete (status " + std::to_string(status) +
                                 ")");
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    glViewport(0, 0, width_, height_);
}

void RenderTarget::BlitTo(GLuint dst, int dstWidth, int dstHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst);
    // Copying at equal size needs no filtering, so nearest keeps the pixels exact.
    const bool same = dstWidth == width_ && dstHeight == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, dstWidth, dstHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> RenderTarget::ReadPixels() const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_.get());
    // Packs rows without padding, as the buffer size assumes. An alignment of 8 would pad a row of
    // 3 pixels from 12 to 16 bytes and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return px;
}

}  // namespace engine
