// A linked GLSL program built from vertex and fragment source. Internal to the renderer.
#pragma once

#include "engine/render/GlHandle.h"

namespace engine {

class ShaderProgram {
public:
    // Throws std::runtime_error with the driver's log when a stage does not compile or link.
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    GLuint id() const { return program_.get(); }
    // -1 for a uniform the program does not use (GL then ignores writes to it).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_.get(), name); }

private:
    gl::Program program_;
};

}  // namespace engine
