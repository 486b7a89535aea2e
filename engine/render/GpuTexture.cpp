/*
 * Uploads 8-bit RGBA pixels as a mipmapped texture, and later binds it to a chosen texture unit
 * for drawing.
 */
#include "engine/render/GpuTexture.h"

namespace engine {

namespace {
GLuint NewTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return n;
}
}  // namespace

GpuTexture::GpuTexture(const Texture2D& texture) : texture_(NewTexture()) {
    glBindTexture(GL_TEXTURE_2D, texture_.get());
    // Rows are read as tightly packed, with no padding bytes between them.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // This filter reads the smaller levels, so the texture is incomplete without the mipmaps
    // generated above.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void GpuTexture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture_.get());
}

}  // namespace engine
