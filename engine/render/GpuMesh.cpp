/*
 * Copies a mesh into GL buffers once and draws it as indexed triangles; the vertex array records
 * the buffers and layout, so drawing binds nothing else.
 */
#include "engine/render/GpuMesh.h"

#include <cstddef>

namespace engine {

namespace {
GLuint Gen(void (*gen)(GLsizei, GLuint*)) {
    GLuint n = 0;
    gen(1, &n);
    return n;
}
// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

GpuMesh::GpuMesh(const Mesh& mesh)
    : vao_(Gen(glGenVertexArrays)),
      vertices_(Gen(glGenBuffers)),
      indices_(Gen(glGenBuffers)),
      count_(static_cast<GLsizei>(mesh.indices.size())) {
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The vertex array stores this binding, so it must be made while that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    // Each attribute call captures the buffer now bound to GL_ARRAY_BUFFER.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
    // Unbinding keeps later index buffer binds from altering this mesh.
    glBindVertexArray(0);
}

void GpuMesh::Draw() const {
    glBindVertexArray(vao_.get());
    // The null pointer means offset zero in the index buffer.
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
