// A light: directional (shining along its object's forward axis, everywhere), point (from its
// object's position in all directions, fading to nothing at `range`) or spot (a point light held
// to a cone of `spotAngle` degrees around the forward axis, softened toward its rim). Plain data;
// the renderer lights meshes with the enabled lights of active objects.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/FieldCodec.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

const char* LightTypeName(LightType type);
std::optional<LightType> ParseLightType(std::string_view name);

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    // Point and spot lights: metres to where the light has faded to nothing.
    float range = 10;
    // Spot lights: the full opening angle of the cone, in degrees (clamped to 1..179 when drawn).
    float spotAngle = 30;
    // Whether the light casts shadows at the graphics levels that have them (directional and
    // spot lights; point lights cast none).
    bool shadows = true;

    // Unit vector the light travels along (world space).
    Vector3 direction() const;
    Vector3 position() const;
    // How much of the light's colour × intensity reaches a point (0..1), before the surface's
    // facing: 1 for a directional light, fading with distance and the cone for the others.
    float AttenuationAt(const Vector3& point) const;
};

// Scene data names the type ("Directional", "Point", "Spot") in the field "lightType" (a component
// entry's "type" is its component type), so that a typo is refused.
template <>
struct FieldCodec<LightType> {
    static void Read(const Json& j, LightType& value, LoadContext& ctx);
    static void Copy(LightType& dst, const LightType& src, const RemapContext&) { dst = src; }
};

}  // namespace engine
