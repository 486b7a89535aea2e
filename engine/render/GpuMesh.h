// A mesh uploaded to the GPU (vertex array, vertex and index buffers). Internal to the renderer.
#pragma once

#include "engine/render/GlHandle.h"
#include "engine/render/Mesh.h"

namespace engine {

class GpuMesh {
public:
    // Attribute 0 position, 1 normal, 2 texture coordinate.
    explicit GpuMesh(const Mesh& mesh);
    void Draw() const;

private:
    gl::VertexArray vao_;
    gl::Buffer vertices_;
    gl::Buffer indices_;
    GLsizei count_ = 0;
};

}  // namespace engine
