// A texture uploaded to the GPU with mipmaps, repeating and linearly filtered. Internal to the
// renderer.
#pragma once

#include "engine/render/GlHandle.h"
#include "engine/render/Texture2D.h"

namespace engine {

class GpuTexture {
public:
    explicit GpuTexture(const Texture2D& texture);
    void Bind(int unit) const;

private:
    gl::Texture texture_;
};

}  // namespace engine
