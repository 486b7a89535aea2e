/*
 * Paints outlines in two steps per Outline component: the object's meshes are drawn flat into a
 * one-channel mask the size of the target, then a full-screen triangle reads the mask and blends
 * the band, and optionally a tint, onto the target. Impl keeps the programs and the mask between
 * calls, and the mask is cleared and reused for each outline in turn. ScreenRect limits both steps
 * to the pixels concerned through the scissor. An OutlinePass needs a current GL context when it
 * is constructed, since Impl creates its programs and vertex array there.
 */
#include "engine/render/OutlinePass.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/GlHandle.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Find.h"

namespace engine {

namespace {

// Reads attribute 0 only, so whatever drawMesh binds must supply positions there.
const char* kMaskVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * vec4(a_position, 1.0); }
)";

const char* kMaskFragment = R"(#version 330 core
out vec4 o_mask;
void main() { o_mask = vec4(1.0); }
)";

// One triangle covering the screen, made from the vertex index alone.
const char* kScreenVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A covered pixel gets the tint or is discarded. Any other pixel searches the disc around it and
// takes the outline colour at the first covered texel. The radius test uses w*w + w, which rounds
// the disc out a little: for width 2 the limit is 6, so offset (2, 1) with 5 counts and (2, 2)
// with 8 does not. Pixel positions index the mask directly, so mask and target must have equal
// sizes.
const char* kScreenFragment = R"(#version 330 core
uniform sampler2D u_mask;
uniform int u_width;
uniform vec4 u_color;
uniform float u_fill;
out vec4 o_color;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    ivec2 size = textureSize(u_mask, 0);
    if (texelFetch(u_mask, p, 0).r > 0.5) {
        if (u_fill <= 0.0) discard;
        o_color = vec4(u_color.rgb, u_color.a * u_fill);
        return;
    }
    int r2 = u_width * u_width + u_width;
    for (int dy = -u_width; dy <= u_width; ++dy) {
        for (int dx = -u_width; dx <= u_width; ++dx) {
            if (dx * dx + dy * dy > r2) continue;
            ivec2 q = clamp(p + ivec2(dx, dy), ivec2(0), size - 1);
            if (texelFetch(u_mask, q, 0).r > 0.5) {
                o_color = u_color;
                return;
            }
        }
    }
    discard;
}
)";

GLuint NewName(void (*gen)(GLsizei, GLuint*)) {
    GLuint n = 0;
    gen(1, &n);
    return n;
}

// Pixel rectangle (x0, y0, x1, y1) of the target that the meshes cover, grown by `margin`: the whole
// target when some corner lies behind the camera, empty when all do.
glm::ivec4 ScreenRect(const std::vector<MeshRenderer*>& meshes, const glm::mat4& viewProjection, int w, int h, int margin) {
    // Starts inverted, so the first projected corner replaces both ends.
    glm::vec2 lo(1e30f), hi(-1e30f);
    bool partlyBehind = false, anyInFront = false;
    for (MeshRenderer* r : meshes) {
        struct {
            Vector3 min, max;
        } b;
        r->LocalBounds(b.min, b.max);
        const glm::mat4 mvp = viewProjection * r->GetTransform().LocalToWorldMatrix();
        for (int c = 0; c < 8; ++c) {
            const glm::vec4 corner(c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z, 1.0f);
            const glm::vec4 clip = mvp * corner;
            // Dividing by a w near zero or below would throw the point far off or mirror it across
            // the screen. The negated form also catches NaN.
            if (!(clip.w > 1e-4f)) {
                partlyBehind = true;
                continue;
            }
            anyInFront = true;
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
    }
    if (!anyInFront) return {0, 0, 0, 0};  // wholly behind the camera
    // The corners in front no longer bound a box that crosses the camera's plane, so the whole
    // target is used.
    if (partlyBehind) return {0, 0, w, h};
    const auto px = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
    // Maps -1..1 to pixels, with one spare pixel for rounding. On a target 800 wide, -0.5 to 0.5
    // covers 200 to 600, and a margin of 2 gives x0 = 197 and x1 = 603; the upper ends are
    // exclusive.
    const int x0 = std::clamp(static_cast<int>(std::floor(px(lo.x, w))) - margin - 1, 0, w);
    const int y0 = std::clamp(static_cast<int>(std::floor(px(lo.y, h))) - margin - 1, 0, h);
    const int x1 = std::clamp(static_cast<int>(std::ceil(px(hi.x, w))) + margin + 1, 0, w);
    const int y1 = std::clamp(static_cast<int>(std::ceil(px(hi.y, h))) + margin + 1, 0, h);
    return {x0, y0, x1, y1};
}

}  // namespace

struct OutlinePass::Impl {
    ShaderProgram mask{kMaskVertex, kMaskFragment};
    ShaderProgram screen{kScreenVertex, kScreenFragment};
    // Members initialise in declaration order, so the programs must stay above the uniform
    // locations taken from them.
    GLint uMvp = mask.Uniform("u_mvp");
    GLint uMask = screen.Uniform("u_mask");
    GLint uWidth = screen.Uniform("u_width");
    GLint uColor = screen.Uniform("u_color");
    GLint uFill = screen.Uniform("u_fill");
    // The core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes.
    gl::VertexArray emptyVao{NewName([](GLsizei n, GLuint* p) { glGenVertexArrays(n, p); })};
    gl::Framebuffer fbo;
    gl::Texture texture;
    int width = 0, height = 0;

    // Rebuilds the mask when the target's size changes. The new size is recorded only once the
    // framebuffer is complete.
    void EnsureMask(int w, int h) {
        if (fbo && w == width && h == height) return;
        fbo = gl::Framebuffer(NewName([](GLsizei n, GLuint* p) { glGenFramebuffers(n, p); }));
        texture = gl::Texture(NewName([](GLsizei n, GLuint* p) { glGenTextures(n, p); }));
        glBindTexture(GL_TEXTURE_2D, texture.get());
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps; with a single level the texture would be
        // incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.get(), 0);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            // An empty `fbo` fails the test at the top, so the next call builds the mask again
            // instead of using this one.
            fbo.Reset();
            throw std::runtime_error("outline mask is incomplete (status " + std::to_string(status) + ")");
        }
        width = w;
        height = h;
    }
};

OutlinePass::OutlinePass() : impl_(std::make_unique<Impl>()) {}
OutlinePass::~OutlinePass() = default;

int OutlinePass::Draw(const RenderTarget& target, const glm::mat4& viewProjection, float pixelScale,
                      const std::function<void(const MeshRenderer&)>& drawMesh) {
    Impl& m = *impl_;
    int drawn = 0;
    for (Outline* o : FindObjectsOfType<Outline>()) {
        if (!o->IsActiveAndEnabled()) continue;
        int w = o->DrawnWidth();
        // A requested band never rounds away: 2 pixels at a scale of 0.2 is 0.4, which rounds to 0
        // and is raised to 1. Zero is left alone, because with the silhouette mode it means a tint
        // without a band.
        if (w > 0) w = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * pixelScale)));
        const bool fill = o->OutlineMode == Outline::Mode::OutlineAndSilhouette;
        if (w == 0 && !fill) continue;
        std::vector<MeshRenderer*> meshes = o->GetGameObject().GetComponentsInChildren<MeshRenderer>();
        std::erase_if(meshes, [](MeshRenderer* r) { return !r->Enabled(); });
        if (meshes.empty()) continue;

        // Only the pixels the object and its band can touch are cleared, masked and painted.
        const glm::ivec4 rect = ScreenRect(meshes, viewProjection, target.width(), target.height(), w);
        // The skips all come before the first GL call, so an outline that is not drawn leaves the
        // state untouched.
        if (rect.z <= rect.x || rect.w <= rect.y) continue;  // off the screen
        m.EnsureMask(target.width(), target.height());
        glEnable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, m.fbo.get());
        glViewport(0, 0, m.width, m.height);
        // Without a depth test, hidden parts of the object count as covered too. Blending and the
        // colour mask must be set again for each outline, because the paint step of the previous
        // one changed them, and the colour mask also governs glClear.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        // Cleared a band wider than painted: the band's look-ups reach that far past the rectangle.
        const int x0 = std::max(0, rect.x - w), y0 = std::max(0, rect.y - w);
        glScissor(x0, y0, std::min(m.width, rect.z + w) - x0, std::min(m.height, rect.w + w) - y0);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(rect.x, rect.y, rect.z - rect.x, rect.w - rect.y);
        glUseProgram(m.mask.id());
        for (MeshRenderer* r : meshes) {
            // The program and matrix are set here; drawMesh has to issue its geometry without
            // switching programs.
            glm::mat4 mvp = viewProjection * r->GetTransform().LocalToWorldMatrix();
            glUniformMatrix4fv(m.uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
            drawMesh(*r);
        }

        target.Bind();
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The frame's alpha stays opaque, as the scene pass leaves it.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        glUseProgram(m.screen.id());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m.texture.get());
        glUniform1i(m.uMask, 0);
        glUniform1i(m.uWidth, w);
        glUniform4f(m.uColor, o->OutlineColor.r, o->OutlineColor.g, o->OutlineColor.b, o->OutlineColor.a);
        // The tint is 0.3 of the outline's own alpha; 0 makes the shader discard covered pixels.
        glUniform1f(m.uFill, fill ? 0.3f : 0.0f);
        glBindVertexArray(m.emptyVao.get());
        // Vertex numbers 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3), which
        // enclose the whole screen; the scissor cuts that down to the rectangle.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisable(GL_SCISSOR_TEST);
        ++drawn;
    }
    if (drawn > 0) {
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        glUseProgram(0);
        glDisable(GL_BLEND);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_DEPTH_TEST);
    }
    return drawn;
}

}  // namespace engine
