/*
 * Maps PrimitiveType values to their scene-data names and back through one table, so both
 * directions and the list of known meshes in the loader's error agree.
 */
#include "engine/render/PrimitiveType.h"
#include "engine/io/QuoteInput.h"

#include <array>

namespace engine {

namespace {
// In the order of the enum, since the array index is used as the enum value in both directions.
constexpr std::array<const char*, kPrimitiveTypeCount> kNames = {"Cube",     "Sphere", "Capsule",
                                                                 "Cylinder", "Plane",  "Quad"};
}

const char* PrimitiveTypeName(PrimitiveType type) {
    // A negative value turns into a huge unsigned index, so the one comparison below catches both
    // ends.
    auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : "?";
}

std::optional<PrimitiveType> ParsePrimitiveType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i])
            return static_cast<PrimitiveType>(i);
    return std::nullopt;
}

void FieldCodec<PrimitiveType>::Read(const Json& j, PrimitiveType& value, LoadContext& ctx) {
    if (!j.is_string())
        ctx.Fail("expected a mesh name, got " + DescribeJsonType(j));
    auto parsed = ParsePrimitiveType(j.get<std::string>());
    if (!parsed) {
        std::string known;
        for (auto* n : kNames) known += known.empty() ? n : std::string(", ") + n;
        ctx.Fail("unknown mesh " + QuoteInput(j.get<std::string>()) + " (known: " + known + ")");
    }
    value = *parsed;
}

}  // namespace engine
