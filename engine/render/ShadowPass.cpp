/*
 * Draws meshes depth-only from a light's point of view and returns the matrix that takes a world
 * position to that depth map. Render serves a directional light and skips the drawing when its
 * matrix and casters equal those of the map it holds; RenderSpot draws on each call through
 * DrawCasters. Both remake the map when the size changes, record the texel size and depth range,
 * and leave the framebuffer bound. Bind then makes the map available to the shader that looks
 * shadows up.
 */
#include "engine/render/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// Only attribute 0 is read, so a caster's mesh must supply its position there.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_viewProjection;
void main() { gl_Position = u_viewProjection * u_model * vec4(a_position, 1.0); }
)";

// Nothing is output because the depth write comes from gl_Position alone.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

GLuint NewTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return n;
}
GLuint NewFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return n;
}

}  // namespace

ShadowPass::ShadowPass()
    : program_(kDepthVertex, kDepthFragment),
      uModel_(program_.Uniform("u_model")),
      uViewProjection_(program_.Uniform("u_viewProjection")) {}

// Builds the new map in locals and moves them into the members after the completeness check, so a
// throw leaves the former map and size_ in place.
void ShadowPass::Allocate(int size) {
    gl::Texture tex(NewTexture());
    glBindTexture(GL_TEXTURE_2D, tex.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Beyond the map nothing is in shadow: the border is the farthest depth.
#ifdef TALLOWBY_GLES
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
#endif
    // Comparison mode is what a sampler2DShadow needs: a lookup gives 1 where the fragment's depth
    // is at most the stored one (lit) and 0 where it is farther.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    gl::Framebuffer fbo(NewFramebuffer());
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex.get(), 0);
#ifdef TALLOWBY_GLES
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
#else
    glDrawBuffer(GL_NONE);
#endif
    // With no colour attachment, both the draw and the read buffer have to be none, or desktop GL
    // 3.3 may report the framebuffer as incomplete.
    glReadBuffer(GL_NONE);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("shadow map " + std::to_string(size) + "x" + std::to_string(size) +
                                 " is incomplete (status " + std::to_string(status) + ")");
    depth_ = std::move(tex);
    fbo_ = std::move(fbo);
    size_ = size;
}

glm::mat4 ShadowPass::Render(int size, const Vector3& lightDirection, const Vector3& centre, float radius,
                             const std::vector<Caster>& casters) {
    if (size != size_) {
        // A fresh texture holds no depths yet, so the next comparison must not keep it.
        Allocate(size);
        valid_ = false;
    }
    const glm::vec3 dir = glm::normalize(lightDirection);
    // lookAt needs an up vector that is not parallel to the view; for a light pointing almost
    // straight up or down, Z takes the place of Y.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Rotation only; the region is placed in light space on a grid of kRegionStep, widened by
    // half a step so that it still reaches `radius` around the centre, and snapped to whole
    // texels, so that the map neither shimmers nor needs drawing again as the camera moves.
    const glm::mat4 view = glm::lookAt(glm::vec3(0), dir, up);
    const float reach = radius + kRegionStep * 0.5f;
    // With radius 20 the reach is 21 and the map spans 42 m; at size 2048 a texel is about 0.0205
    // m wide.
    texel_ = 2 * reach / static_cast<float>(size);
    glm::vec3 c = glm::vec3(view * glm::vec4(centre, 1));
    // Rounding moves the centre by at most 1 m on each axis: 3.2 and 4.9 both become 4. Z is
    // rounded as well, because the near and far planes derive from it and would otherwise change
    // the matrix with each small camera move.
    c = glm::round(c / kRegionStep) * kRegionStep;
    c.x = std::floor(c.x / texel_) * texel_;
    c.y = std::floor(c.y / texel_) * texel_;
    // The view looks along -Z: the centre lies -c.z ahead.
    const float ahead = -c.z;
    // The near plane is pulled back towards the light so that casters outside the region can still
    // throw shadows into it. It may be negative, which an orthographic projection allows: ahead 0
    // and reach 21 give -71 to 21, a depth range of 92.
    const float nearPlane = ahead - reach - kCasterReach, farPlane = ahead + reach;
    depthRange_ = farPlane - nearPlane;
    const glm::mat4 viewProjection =
        glm::ortho(c.x - reach, c.x + reach, c.y - reach, c.y + reach, nearPlane, farPlane) * view;

    // The casters whose bounds meet the region (the projection is affine: a box stays a box).
    inRegion_.clear();
    for (const Caster& caster : casters) {
        const glm::mat4 m = viewProjection * caster.model;
        const glm::vec3 mid(m * glm::vec4(caster.centre, 1));
        const glm::vec3 half = (glm::abs(glm::vec3(m[0])) + glm::abs(glm::vec3(m[1])) + glm::abs(glm::vec3(m[2]))) *
                               caster.extent;
        // There is no test against the near side, so a caster closer to the light than the near
        // plane stays in the list, and a change to it still causes a redraw.
        const bool outside = mid.x - half.x > 1 || mid.x + half.x < -1 || mid.y - half.y > 1 || mid.y + half.y < -1 ||
                             mid.z - half.z > 1;
        if (!outside) inRegion_.push_back(caster);
    }
    // Exact comparison, with the mesh compared by its address. The order counts too: the same
    // casters listed differently make the map be drawn again.
    const auto same = [](const Caster& a, const Caster& b) {
        return a.mesh == b.mesh && a.model == b.model && a.extent == b.extent && a.centre == b.centre;
    };
    redrawn_ = !valid_ || viewProjection != drawnViewProjection_ ||
               !std::equal(inRegion_.begin(), inRegion_.end(), drawn_.begin(), drawn_.end(), same);
    // Clip space -1..1 to texture coordinates and depth 0..1.
    const glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    // Bound before the early return, so the caller finds the same framebuffer bound whether or not
    // the map was redrawn.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    if (!redrawn_) return bias * viewProjection;

    glViewport(0, 0, size_, size_);
    // glClear obeys the depth mask; if an earlier pass had left it off, the old depths would
    // survive.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides cast: planes and quads are one-sided, and the lit side may face away from the light.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes, so that a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    for (const Caster& caster : inRegion_) {
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(caster.model));
        caster.mesh->Draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glUseProgram(0);
    // The swap records what the map now holds and leaves the old list's storage for the next call
    // to clear and refill. The mesh pointers kept in drawn_ are only compared later, not followed.
    drawn_.swap(inRegion_);
    drawnViewProjection_ = viewProjection;
    valid_ = true;
    return bias * viewProjection;
}

glm::mat4 ShadowPass::RenderSpot(int size, const Vector3& position, const Vector3& direction, float angle, float range,
                                 const std::vector<Caster>& casters) {
    if (size != size_)
        Allocate(size);
    const glm::vec3 dir = glm::normalize(direction);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // A perspective near plane must be above zero. It grows with the range to preserve depth
    // precision: 10 m gives 0.05, 100 m gives 0.2.
    const float nearPlane = std::max(0.05f, range * 0.002f);
    // Keeps the far plane beyond the near one even for a range of 0, where the planes become 0.05
    // and 0.1.
    const float farPlane = std::max(range, nearPlane * 2);
    // At 180 degrees the tangent of the half angle has no finite value, hence the clamp. For 90
    // degrees and size 1024, texel_ becomes 2 * 1 / 1024, about 0.002, and the real width grows in
    // proportion to the distance from the light.
    const float fov = glm::radians(std::clamp(angle, 1.0f, 179.0f));
    const glm::mat4 viewProjection =
        glm::perspective(fov, 1.0f, nearPlane, farPlane) * glm::lookAt(glm::vec3(position), glm::vec3(position) + dir, up);
    // World width of a texel one metre from the light.
    texel_ = 2 * std::tan(fov / 2) / static_cast<float>(size);
    depthRange_ = farPlane - nearPlane;
    DrawCasters(viewProjection, casters);
    const glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    return bias * viewProjection;
}

// Draws each caster it is given without a bounds test; GL clips what lies outside the view.
// Polygon offset, program and vertex array are reset at the end, but culling and blending stay off
// and the viewport stays at map size, so a later pass must set its own.
void ShadowPass::DrawCasters(const glm::mat4& viewProjection, const std::vector<Caster>& casters) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    glViewport(0, 0, size_, size_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides cast: planes and quads are one-sided, and the lit side may face away from the light.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    for (const Caster& caster : casters) {
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(caster.model));
        caster.mesh->Draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    glUseProgram(0);
}

// The filter is stored in the texture itself, so it holds until the next Bind or Allocate.
void ShadowPass::Bind(int unit, bool filtered) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, depth_.get());
    const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Back to unit 0, so that later texture calls that don't choose a unit leave this binding
    // alone.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
