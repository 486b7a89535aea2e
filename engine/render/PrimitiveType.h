// The built-in meshes a MeshRenderer draws, and how scene data names them ("Cube", "Sphere", ...).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/FieldCodec.h"

namespace engine {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

inline constexpr int kPrimitiveTypeCount = 6;

const char* PrimitiveTypeName(PrimitiveType type);
std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name);

// Scene data names the mesh, so that a typo is refused by the loader instead of drawing a cube.
template <>
struct FieldCodec<PrimitiveType> {
    static void Read(const Json& j, PrimitiveType& value, LoadContext& ctx);
    static void Copy(PrimitiveType& dst, const PrimitiveType& src, const RemapContext&) { dst = src; }
};

}  // namespace engine
