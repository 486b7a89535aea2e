/*
 * Draws the particles of all enabled systems as soft round discs that face the camera. Each frame,
 * Draw gathers them into one list, sorts them by depth across systems, expands each into a square
 * of two triangles and uploads the lot for a single draw call. The vertex array set up in Impl's
 * constructor describes the layout of that upload. The working vectors stay in Impl, so their
 * memory is reused from frame to frame.
 */
#include "engine/render/ParticlePass.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GlHandle.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Find.h"

namespace engine {

namespace {

// Positions arrive in world space with the square already turned to the camera, so only the view
// and projection are left to apply.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// The eye-vision tint is the scene shader's.
const char* kFragment = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
uniform int u_look;
out vec4 o_color;
void main() {
    float r = length(v_corner);
    if (r > 1.0) discard;
    vec3 c = clamp(v_color.rgb, 0.0, 1.0);
    if (u_look == 1) {
        float l = dot(c, vec3(0.299, 0.587, 0.114));
        c = clamp(vec3(0.1, 1.0, 0.25) * (0.2 + 1.1 * l), 0.0, 1.0);
    }
    o_color = vec4(c, clamp(v_color.a, 0.0, 1.0) * (1.0 - smoothstep(0.7, 1.0, r)));
}
)";

// One corner as the shader reads it. The attribute pointers in Impl follow this layout, so a
// changed field needs a matching change there and in the shader's locations.
struct Vertex {
    float position[3];
    float corner[2];
    float color[4];
};

GLuint Gen(void (*gen)(GLsizei, GLuint*)) {
    GLuint n = 0;
    gen(1, &n);
    return n;
}
// With a buffer bound, GL takes the pointer argument as a byte offset into it.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

struct ParticlePass::Impl {
    ShaderProgram program{kVertex, kFragment};
    GLint uViewProjection = program.Uniform("u_viewProjection");
    GLint uLook = program.Uniform("u_look");
    gl::VertexArray vao{Gen(glGenVertexArrays)};
    gl::Buffer vbo{Gen(glGenBuffers)};
    std::vector<ParticleSystem::Particle> particles;
    std::vector<float> depth;
    std::vector<std::size_t> order;
    std::vector<Vertex> vertices;

    // The vertex array remembers the attribute layout and the buffer bound while it was set, so
    // the buffer must be bound before the glVertexAttribPointer calls.
    Impl() {
        glBindVertexArray(vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, corner)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, color)));
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
};

ParticlePass::ParticlePass() : impl_(std::make_unique<Impl>()) {}
ParticlePass::~ParticlePass() = default;

int ParticlePass::Draw(const glm::mat4& view, const glm::mat4& viewProjection, int look) {
    Impl& m = *impl_;
    m.particles.clear();
    for (ParticleSystem* ps : FindObjectsOfType<ParticleSystem>())
        if (ps->Enabled())
            ps->CollectParticles(m.particles);
    if (m.particles.empty())
        return 0;

    // The camera's right and up axes in world space: the first two rows of its view rotation.
    const Vector3 right{view[0][0], view[1][0], view[2][0]};
    const Vector3 up{view[0][1], view[1][1], view[2][1]};
    const std::size_t n = m.particles.size();
    m.depth.resize(n);
    m.order.resize(n);
    // Depth along the view's z axis, where a larger value counts as farther away.
    for (std::size_t i = 0; i < n; ++i) m.depth[i] = (view * Vector4(m.particles[i].position, 1)).z;
    std::iota(m.order.begin(), m.order.end(), std::size_t{0});
    // Sorts indices instead of whole particles, farthest first, because blending needs what lies
    // behind to be drawn already. Depths 2, 9, 5 give the order 1, 2, 0. The stable sort keeps
    // particles of equal depth in the order they were collected.
    std::stable_sort(m.order.begin(), m.order.end(), [&m](std::size_t a, std::size_t b) { return m.depth[a] > m.depth[b]; });

    // The offsets also serve as disc coordinates: the fragment shader drops whatever lies more
    // than 1 from the centre, which cuts the square's corners off.
    static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    m.vertices.clear();
    m.vertices.reserve(n * 6);
    for (std::size_t i : m.order) {
        const auto& p = m.particles[i];
        // Corners reach 1 along each axis, so half the size makes the square exactly p.size wide.
        const float half = 0.5f * p.size;
        for (const auto& c : kCorners) {
            const Vector3 v = p.position + (right * c[0] + up * c[1]) * half;
            m.vertices.push_back({{v.x, v.y, v.z}, {c[0], c[1]}, {p.color.r, p.color.g, p.color.b, p.color.a}});
        }
    }

    glUseProgram(m.program.id());
    glUniformMatrix4fv(m.uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(m.uLook, look == Camera::kEyeVisionLook ? 1 : 0);
    glBindVertexArray(m.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)), m.vertices.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    // Solid geometry still hides particles, but they write no depth, so one disc's transparent rim
    // cannot block another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m.vertices.size()));
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // Depth writes must be on again for later passes, as glClear also skips the depth buffer while
    // they are off.
    glDepthMask(GL_TRUE);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    glUseProgram(0);
    // Counts particles, not the six vertices made for each.
    return static_cast<int>(n);
}

}  // namespace engine
