/*
 * Turns a pair of GLSL sources into one linked GL program. The constructor sends each source
 * through Compile, which puts the build's header on it by way of WithHeader, and then links the
 * two results. Either step throws with the driver's log, so a constructed object holds a program
 * that linked.
 */
#include "engine/render/ShaderProgram.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
// The sources start with their GLSL version line; it is replaced by the build's header.
std::string WithHeader(const char* source) {
    std::string text(source);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    if (text.rfind("#version", 0) == 0) {
        const std::size_t eol = text.find('\n');
        text.erase(0, eol == std::string::npos ? text.size() : eol + 1);
    }
    return gl::kShaderHeader + text;
}

gl::Shader Compile(GLenum stage, const char* source) {
    gl::Shader shader(glCreateShader(stage));
    // The text must stay alive in a local: full points into it until glShaderSource has copied it.
    const std::string text = WithHeader(source);
    const char* full = text.c_str();
    glShaderSource(shader.get(), 1, &full, nullptr);
    glCompileShader(shader.get());
    GLint ok = 0;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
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
    gl::Shader vs = Compile(GL_VERTEX_SHADER, vertexSource);
    gl::Shader fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program_.get(), vs.get());
    glAttachShader(program_.get(), fs.get());
    glLinkProgram(program_.get());
    // The linked program no longer needs the shaders; left attached, they would live on as long as
    // the program.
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
