/*
 * Generates the built-in shapes as vertices and triangle indices. Flat faces come from AddQuad,
 * round sides from sweeping a profile around the Y axis, and flat ends from AddCap. They all go
 * through AddVertex and AddTriangle, and the latter settles the winding from the normals, so the
 * builders can list corners in either direction. Primitive builds the whole set on first use and
 * hands out shared references.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds four vertices around the rectangle and splits it along the diagonal from a to c. Returns
// the index of the first vertex; the other three follow it.
std::uint32_t AddQuad(Mesh& m, const Vector3& centre, const Vector3& u, const Vector3& v, const Vector3& normal) {
    // u and v are half extents; texture coordinates run along them.
    auto a = m.AddVertex(centre - u - v, normal, {0, 0});
    auto b = m.AddVertex(centre + u - v, normal, {1, 0});
    auto c = m.AddVertex(centre + u + v, normal, {1, 1});
    auto d = m.AddVertex(centre - u + v, normal, {0, 1});
    m.AddTriangle(a, b, c);
    m.AddTriangle(a, c, d);
    return a;
}

// Each face has four vertices of its own, because a corner shared by three faces would need three
// normals. That makes 24 vertices and 12 triangles.
void BuildCube(Mesh& m) {
    const float h = 0.5f;
    AddQuad(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
    AddQuad(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
    AddQuad(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
    AddQuad(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
    AddQuad(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
    AddQuad(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});
}

// A surface of revolution about Y: `profile(t)` gives (radius, y) and the profile normal
// (radial, y) for t in [0, 1] from bottom to top.
template <class Profile>
void BuildRevolution(Mesh& m, int segments, int rings, Profile profile) {
    // Indices are counted from here, so the surface can be added to a mesh that already has
    // vertices.
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings);
        auto [radius, y, nr, ny] = profile(t);
        // The last column repeats the position of the first with u = 1 instead of 0. Without it
        // the final segment would run the texture backwards from near 1 to 0.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 dir{std::cos(a), 0, std::sin(a)};
            Vector3 n = glm::normalize(Vector3{dir.x * nr, ny, dir.z * nr});
            m.AddVertex({dir.x * radius, y, dir.z * radius}, n,
                        {static_cast<float>(s) / static_cast<float>(segments), t});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Each row holds segments + 1 vertices. With 32 segments, a row is 33 long, and ring
            // 2, segment 5 starts at first + 71.
            std::uint32_t i = first + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            m.AddTriangle(i, i + row, i + row + 1);
            m.AddTriangle(i, i + row + 1, i + 1);
        }
}

// Adds a disc as a fan around a centre vertex. The rim gets its own vertices with the normal (0,
// ny, 0), so the edge to the side stays sharp, and the texture coordinates trace a circle
// inscribed in the texture.
void AddCap(Mesh& m, int segments, float radius, float y, float ny) {
    auto centre = m.AddVertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float c = std::cos(a), sn = std::sin(a);
        m.AddVertex({c * radius, y, sn * radius}, {0, ny, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
    }
    for (int s = 0; s < segments; ++s)
        m.AddTriangle(centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s) + 1);
}

struct ProfilePoint {
    float radius, y, nr, ny;
};

void BuildSphere(Mesh& m) {
    BuildRevolution(m, 32, 16, [](float t) {
        float phi = kPi * (t - 0.5f);  // latitude
        return ProfilePoint{0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
    });
}

void BuildCylinder(Mesh& m) {
    BuildRevolution(m, 32, 1, [](float t) { return ProfilePoint{0.5f, -1.0f + 2.0f * t, 1, 0}; });
    AddCap(m, 32, 0.5f, 1.0f, 1.0f);
    AddCap(m, 32, 0.5f, -1.0f, -1.0f);
}

void BuildCapsule(Mesh& m) {
    // Bottom hemisphere, straight part, top hemisphere: radius 0.5, total height 2.
    const int capRings = 8;
    // Rows 0 to 8 form the bottom hemisphere and rows 9 to 17 the top one. Rows 8 and 9 are both
    // at full radius, at y = -0.5 and 0.5, and the ring between them is the straight part.
    const int rings = 2 * capRings + 1;
    BuildRevolution(m, 32, rings, [=](float t) {
        // Recovers the row number from t; rounding absorbs the error of the float division.
        int r = static_cast<int>(std::lround(t * static_cast<float>(rings)));
        if (r <= capRings) {
            float phi = kPi * 0.5f * (static_cast<float>(r) / capRings - 1.0f);
            return ProfilePoint{0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
        }
        float phi = kPi * 0.5f * static_cast<float>(r - capRings - 1) / capRings;
        return ProfilePoint{0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
    });
}

}  // namespace

std::uint32_t Mesh::AddVertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
    vertices.push_back({position, normal, uv});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void Mesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The at calls throw std::out_of_range for a bad index, so the vertices must be added before
    // their triangles.
    const auto& va = vertices.at(a);
    const auto& vb = vertices.at(b);
    const auto& vc = vertices.at(c);
    Vector3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    // The cross product's length is twice the triangle's area, so this drops triangles with
    // coinciding corners.
    if (glm::length(face) < 1e-9f)
        return;
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0)
        std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

Mesh Mesh::Build(PrimitiveType type) {
    Mesh m;
    switch (type) {
        case PrimitiveType::Cube:
            BuildCube(m);
            break;
        case PrimitiveType::Sphere:
            BuildSphere(m);
            break;
        case PrimitiveType::Capsule:
            BuildCapsule(m);
            break;
        case PrimitiveType::Cylinder:
            BuildCylinder(m);
            break;
        case PrimitiveType::Plane:
            AddQuad(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0});
            break;
        case PrimitiveType::Quad:
            AddQuad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
            break;
    }
    return m;
}

// The static array is filled in enum order and indexed by the enum value, so the values must run
// from 0 to kPrimitiveTypeCount - 1.
const Mesh& Mesh::Primitive(PrimitiveType type) {
    static const std::array<Mesh, kPrimitiveTypeCount> meshes = [] {
        std::array<Mesh, kPrimitiveTypeCount> all;
        for (int i = 0; i < kPrimitiveTypeCount; ++i)
            all[static_cast<std::size_t>(i)] = Build(static_cast<PrimitiveType>(i));
        return all;
    }();
    return meshes.at(static_cast<std::size_t>(type));
}

}  // namespace engine
