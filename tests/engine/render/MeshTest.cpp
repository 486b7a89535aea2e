/*
 * Checks the geometry of the primitive meshes, the triangle builder and the names of the primitive
 * types. One parameterised test puts six shapes through the same checks, taking their bounds and
 * whether they are closed from a table. The rule behind it is that the cross product of a
 * triangle's edges, in index order, points to the side of its vertex normals; AddTriangle keeps
 * that rule by turning triangles that break it.
 */
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// The flag closed marks solids around the origin. The plane and the quad are flat and have no
// inside, so the checks against the centre are left out for them.
struct PrimitiveCase {
    PrimitiveType type;
    Vector3 min, max;
    bool closed;
};

class MeshPrimitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(MeshPrimitives, HaveTheirSizeUnitNormalsAndOutwardWinding) {
    const auto& c = GetParam();
    const Mesh& m = Mesh::Primitive(c.type);
    ASSERT_GT(m.TriangleCount(), 0);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // One number fills all three axes. The limits start far outside on the wrong side, so the
    // first vertex replaces both.
    Vector3 lo{1e9f}, hi{-1e9f};
    for (auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lo[k], c.min[k], 1e-4f) << PrimitiveTypeName(c.type) << " axis " << k;
        EXPECT_NEAR(hi[k], c.max[k], 1e-4f) << PrimitiveTypeName(c.type) << " axis " << k;
    }
    // Winding agrees with the normals, and on closed shapes the faces point away from the centre;
    // the face vectors of a closed surface add up to nothing.
    Vector3 areaSum{0, 0, 0};
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        // at() throws on an index beyond the vertices, so a bad index fails the test instead of
        // reading stray memory.
        const auto& a = m.vertices.at(m.indices[i]);
        const auto& b = m.vertices.at(m.indices[i + 1]);
        const auto& d = m.vertices.at(m.indices[i + 2]);
        // The length of this vector is twice the triangle's area, so the next check rules out
        // triangles without area.
        Vector3 face = glm::cross(b.position - a.position, d.position - a.position);
        ASSERT_GT(glm::length(face), 0.0f);
        EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3;
        if (c.closed) {
            // These shapes are convex and centred on the origin, so the vector from there to the
            // triangle's middle points outwards.
            Vector3 centroid = (a.position + b.position + d.position) / 3.0f;
            EXPECT_GT(glm::dot(face, centroid), 0.0f) << "triangle " << i / 3 << " faces inward";
        }
        areaSum += face;
    }
    if (c.closed) {
        // A missing or reversed triangle would leave a remainder; the small tolerance is for float
        // rounding.
        EXPECT_LT(glm::length(areaSum), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, MeshPrimitives,
    ::testing::Values(PrimitiveCase{PrimitiveType::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, false},
                      PrimitiveCase{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
    [](const auto& info) { return std::string(PrimitiveTypeName(info.param.type)); });

TEST(Mesh, PlaneFacesUpAndQuadFacesACameraLookingAlongZ) {
    for (auto& v : Mesh::Primitive(PrimitiveType::Plane).vertices) EXPECT_EQ(v.normal, (Vector3{0, 1, 0}));
    for (auto& v : Mesh::Primitive(PrimitiveType::Quad).vertices) EXPECT_EQ(v.normal, (Vector3{0, 0, -1}));
}

TEST(Mesh, AddTriangleTurnsBackwardTrianglesAndDropsDegenerateOnes) {
    Mesh m;
    auto a = m.AddVertex({0, 0, 0}, {0, 0, -1}, {0, 0});
    auto b = m.AddVertex({1, 0, 0}, {0, 0, -1}, {1, 0});
    auto c = m.AddVertex({0, 1, 0}, {0, 0, -1}, {0, 1});
    // Sits at the same place as a but has an index of its own, so the triangle below has no area
    // although its three indices differ.
    auto same = m.AddVertex({0, 0, 0}, {0, 0, -1}, {0, 0});
    m.AddTriangle(a, b, c);  // cross points to +z, against the normals
    m.AddTriangle(a, same, b);
    // Swapping the last two corners turns a, b, c into a, c, b, and the second triangle adds
    // nothing.
    ASSERT_EQ(m.indices, (std::vector<std::uint32_t>{a, c, b}));
    // Only four vertices exist, so index 99 has to be refused.
    EXPECT_THROW(m.AddTriangle(a, b, 99), std::out_of_range);
}

TEST(PrimitiveType, NamesRoundTripAndUnknownNamesAreRefused) {
    // Relies on the enum values running from 0 to kPrimitiveTypeCount - 1 without gaps.
    for (int i = 0; i < kPrimitiveTypeCount; ++i) {
        auto t = static_cast<PrimitiveType>(i);
        EXPECT_EQ(ParsePrimitiveType(PrimitiveTypeName(t)), t);
    }
    EXPECT_EQ(ParsePrimitiveType("cube"), std::nullopt);
    EXPECT_EQ(ParsePrimitiveType(""), std::nullopt);
}

}  // namespace
}  // namespace engine
