/*
 * Converts light types to and from their scene names and computes how strongly a light reaches a
 * point. Position and direction are taken from the object's transform on each call, so nothing
 * here is cached.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/io/QuoteInput.h"

namespace engine {

namespace {
// Indexed by the enum's value, so the order must match LightType.
constexpr std::array<const char*, 3> kNames = {"Directional", "Point", "Spot"};
}

const char* LightTypeName(LightType type) {
    auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : "?";
}

std::optional<LightType> ParseLightType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<LightType>(i);
    return std::nullopt;
}

void FieldCodec<LightType>::Read(const Json& j, LightType& value, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a light type name, got " + DescribeJsonType(j));
    auto parsed = ParseLightType(j.get<std::string>());
    if (!parsed) ctx.Fail("unknown light type " + QuoteInput(j.get<std::string>()) + " (known: Directional, Point, Spot)");
    value = *parsed;
}

Vector3 Light::direction() const { return glm::normalize(GetTransform().Forward()); }

Vector3 Light::position() const { return GetTransform().Position(); }

// At half the range the falloff is (1 - 0.25)² = 0.5625, and it reaches 0 at the range and beyond.
float Light::AttenuationAt(const Vector3& point) const {
    if (type == LightType::Directional) return 1;
    if (!(range > 0)) return 0;
    const Vector3 d = point - position();
    const float dist = glm::length(d);
    const float x = std::min(dist / range, 1.0f);
    float a = (1 - x * x) * (1 - x * x);
    // At the light's own position there is no direction to divide out, so the cone is skipped.
    if (type == LightType::Spot && dist > 1e-6f) {
        const float half = glm::radians(std::clamp(spotAngle, 1.0f, 179.0f) * 0.5f);
        // A 30 degree spot is full within 12 degrees of its axis and dark beyond 15, with a smooth
        // step between.
        const float cosOuter = std::cos(half), cosInner = std::cos(half * 0.8f);
        const float c = glm::dot(d / dist, direction());
        const float t = std::clamp((c - cosOuter) / std::max(cosInner - cosOuter, 1e-4f), 0.0f, 1.0f);
        a *= t * t * (3 - 2 * t);
    }
    return a;
}

}  // namespace engine
