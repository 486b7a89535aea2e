// Draws the live particles of the loaded scenes' active ParticleSystems as camera-facing round
// quads in each system's colour and size: alpha-blended back to front, hidden by what the scene
// drew in front of them, writing no depth. Internal to the renderer; needs its GL context.
#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace engine {

class ParticlePass {
public:
    ParticlePass();
    ~ParticlePass();

    // Draws into the bound target over its depth buffer, `look` being the camera's renderer look
    // (Camera::kEyeVisionLook tints like the scene). Returns the number of particles drawn.
    int Draw(const glm::mat4& view, const glm::mat4& viewProjection, int look);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
