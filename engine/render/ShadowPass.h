// A light's depth map: the opaque meshes drawn depth-only from the main directional light's
// orthographic view over a square region around a point (the camera), or from a spot light's
// perspective view over its cone, for the lit shader to test its fragments against. Internal to
// the renderer; needs the renderer's GL context.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlHandle.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class ShadowPass {
public:
    struct Caster {
        const GpuMesh* mesh;
        glm::mat4 model;
        // Half extents and centre of the mesh's bounds in its own space.
        glm::vec3 extent{1, 1, 1};
        glm::vec3 centre{0, 0, 0};
    };

    ShadowPass();

    // Renders the casters into a `size`×`size` map (remade when the size changes) seen along
    // `lightDirection` (where the light travels), covering at least `radius` metres on each side
    // of `centre` across the light and casters up to kCasterReach metres further towards the
    // light. The region moves in steps of kRegionStep metres, so the map of the last frame is kept
    // (nothing drawn) while the size, the light, the region and the casters in it are unchanged.
    // Leaves the map's framebuffer bound; the caller binds its own target afterwards. Returns the
    // matrix from world space to the map's texture coordinates and depth (0..1).
    glm::mat4 Render(int size, const Vector3& lightDirection, const Vector3& centre, float radius,
                     const std::vector<Caster>& casters);
    // A spot light's map, drawn every call: seen from `position` along `direction` through a cone
    // of `angle` degrees, out to `range` metres. The matrix returned gives homogeneous coordinates
    // (divide by w).
    glm::mat4 RenderSpot(int size, const Vector3& position, const Vector3& direction, float angle, float range,
                         const std::vector<Caster>& casters);

    // Binds the map for a sampler2DShadow on `unit`: `filtered` compares with bilinear weights
    // (smooth edges under percentage-closer filtering), else with the nearest texel.
    void Bind(int unit, bool filtered) const;
    int size() const { return size_; }
    // World-space width of one texel of the last map rendered.
    float texelSize() const { return texel_; }
    // Depth range of the last map rendered, in metres.
    float depthRange() const { return depthRange_; }
    // Whether the last Render drew the map (false: the earlier one was still right), and how many
    // casters lay in its region.
    bool redrawn() const { return redrawn_; }
    int castersDrawn() const { return static_cast<int>(drawn_.size()); }

    static constexpr float kCasterReach = 50.0f;
    static constexpr float kRegionStep = 2.0f;

private:
    void Allocate(int size);
    void DrawCasters(const glm::mat4& viewProjection, const std::vector<Caster>& casters);

    ShaderProgram program_;
    GLint uModel_, uViewProjection_;
    gl::Texture depth_;
    gl::Framebuffer fbo_;
    int size_ = 0;
    float texel_ = 0;
    float depthRange_ = 1;
    bool redrawn_ = false;
    bool valid_ = false;
    glm::mat4 drawnViewProjection_{0};
    std::vector<Caster> drawn_;    // what the map holds
    std::vector<Caster> inRegion_;  // scratch
};

}  // namespace engine
