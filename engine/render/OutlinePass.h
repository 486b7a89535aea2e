// Draws the enabled Outline components of the loaded scenes over a finished 3D image: each
// object's meshes go into a coverage mask of their own, and a screen pass paints the pixels within
// the outline's width of the mask, outside it, in the outline's colour. Depth is not tested, so an
// outline shows through walls. Internal to the renderer; needs the renderer's GL context.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class MeshRenderer;
class RenderTarget;

class OutlinePass {
public:
    OutlinePass();
    ~OutlinePass();

    // Draws into `target` (bound on return). `pixelScale` converts window pixels to the target's
    // (below 1 when the 3D image is rendered smaller). `drawMesh` draws a renderer's geometry
    // (its built-in mesh or its model's parts) with attribute 0 as the position. Returns the number of outlines drawn.
    int Draw(const RenderTarget& target, const glm::mat4& viewProjection, float pixelScale,
             const std::function<void(const MeshRenderer&)>& drawMesh);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
