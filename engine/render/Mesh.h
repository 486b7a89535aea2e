// Triangle mesh on the CPU (positions, normals, texture coordinates) and the built-in primitives;
// the renderer uploads these, tests inspect them without a GPU.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

struct MeshVertex {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};
    Vector2 uv{0, 0};
};

class Mesh {
public:
    std::vector<MeshVertex> vertices;
    // Three indices per triangle. Seen from the side its normals point to, cross(b - a, c - a)
    // points along the normal (in this engine's left-handed space that is clockwise on screen).
    std::vector<std::uint32_t> indices;

    // Sizes follow the usual primitive set: Cube 1×1×1, Sphere diameter 1, Capsule and Cylinder
    // diameter 1 and height 2 along Y, Plane 10×10 in XZ facing +Y, Quad 1×1 in XY facing −Z (toward
    // a camera that looks along +Z). All are centred on the origin.
    static Mesh Build(PrimitiveType type);
    // Built once per type and shared; the data never changes.
    static const Mesh& Primitive(PrimitiveType type);

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Adds a triangle, turning it to the winding rule above when its vertices' normals say it faces
    // the other way; degenerate triangles (poles of a sphere) are dropped.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    std::uint32_t AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv);
};

}  // namespace engine
