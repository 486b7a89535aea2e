// Owns one OpenGL object name and deletes it with the matching glDelete* call. Internal to the
// renderer; the GL context must be current when one is made or destroyed.
#pragma once

#include <utility>

#include "engine/render/GlApi.h"

namespace engine {

template <void (*Delete)(GLuint)>
class GlHandle {
public:
    GlHandle() = default;
    explicit GlHandle(GLuint name) : name_(name) {}
    ~GlHandle() { Reset(); }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;
    GlHandle(GlHandle&& o) noexcept : name_(std::exchange(o.name_, 0)) {}
    GlHandle& operator=(GlHandle&& o) noexcept {
        if (this != &o) {
            Reset();
            name_ = std::exchange(o.name_, 0);
        }
        return *this;
    }
    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void Reset() {
        if (name_)
            Delete(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
};

namespace gl {
inline void DeleteBuffer(GLuint n) { glDeleteBuffers(1, &n); }
inline void DeleteVertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
inline void DeleteTexture(GLuint n) { glDeleteTextures(1, &n); }
inline void DeleteFramebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
inline void DeleteRenderbuffer(GLuint n) { glDeleteRenderbuffers(1, &n); }
inline void DeleteProgram(GLuint n) { glDeleteProgram(n); }
inline void DeleteShader(GLuint n) { glDeleteShader(n); }

using Buffer = GlHandle<&DeleteBuffer>;
using VertexArray = GlHandle<&DeleteVertexArray>;
using Texture = GlHandle<&DeleteTexture>;
using Framebuffer = GlHandle<&DeleteFramebuffer>;
using Renderbuffer = GlHandle<&DeleteRenderbuffer>;
using Program = GlHandle<&DeleteProgram>;
using Shader = GlHandle<&DeleteShader>;
}  // namespace gl

}  // namespace engine
