/*
 * Compiles a vertex and a fragment stage, links them into one program object and turns each
 * reported failure into an exception that carries the driver's log.
 */
#include "engine/render/ShaderProgram.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
gl::Shader Compile(GLenum stage, const char* source) {
    gl::Shader shader(glCreateShader(stage));
    glShaderSource(shader.get(), 1, &source, nullptr);
    glCompileShader(shader.get());
    GLint ok = 0;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    // GL reports a bad source only through this status, so it must be read before the shader is
    // used.
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader.get(), sizeof log, nullptr, log);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log);
    }
    return shader;
}
}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) : program_(glCreateProgram()) {
    if (!program_)
        throw std::runtime_error("glCreateProgram failed");
    // Both stages compile before anything is attached, so a compile error reaches the caller with
    // its stage named.
    gl::Shader vs = Compile(GL_VERTEX_SHADER, vertexSource);
    gl::Shader fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program_.get(), vs.get());
    glAttachShader(program_.get(), fs.get());
    glLinkProgram(program_.get());
    // GL keeps a deleted shader alive while it is attached; detaching lets it go.
    glDetachShader(program_.get(), vs.get());
    glDetachShader(program_.get(), fs.get());
    GLint ok = 0;
    glGetProgramiv(program_.get(), GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_.get(), sizeof log, nullptr, log);
        throw std::runtime_error(std::string("shader link: ") + log);
    }
}

}  // namespace engine
