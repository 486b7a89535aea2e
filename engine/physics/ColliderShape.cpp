/*
 * Turns a collider's raw fields and its transform's scale into dimensions the physics world can
 * build from.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Sane(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
float Extent(float v, float fallback) { return std::max(std::abs(Sane(v, fallback)), ColliderShape::kMinExtent); }
}  // namespace

ColliderShape ColliderShape::Scaled(const Vector3& scale) const {
    const ColliderShape defaults;
    Vector3 s{Sane(scale.x, 1), Sane(scale.y, 1), Sane(scale.z, 1)};
    Vector3 a{std::abs(s.x), std::abs(s.y), std::abs(s.z)};
    ColliderShape out = *this;
    // The centre keeps the sign of the scale, unlike the sizes: a scale of -2 moves a centre at x
    // = 1 to x = -2.
    out.center = {Sane(center.x, 0) * s.x, Sane(center.y, 0) * s.y, Sane(center.z, 0) * s.z};
    out.size = {Extent(size.x, 1) * a.x, Extent(size.y, 1) * a.y, Extent(size.z, 1) * a.z};
    for (int i = 0; i < 3; ++i) out.size[i] = std::max(out.size[i], kMinExtent);
    float r = Extent(radius, defaults.radius);
    float h = Extent(height, defaults.height);
    if (kind == Kind::Sphere) {
        out.radius = std::max(r * std::max({a.x, a.y, a.z}), kMinExtent);
    } else if (kind == Kind::Capsule) {
        int axis = (direction >= 0 && direction <= 2) ? direction : 1;
        // The two axes other than the capsule's own. With direction 1 and scale (3, 2, 1), radius
        // 0.5 becomes 1.5 and height 2 becomes 4.
        float cross = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
        out.direction = axis;
        out.radius = std::max(r * cross, kMinExtent);
        // Below twice the radius the hemispheres would overlap, so the shape ends as a sphere.
        out.height = std::max(h * a[axis], 2 * out.radius);
    }
    return out;
}

}  // namespace engine
