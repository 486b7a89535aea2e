// A mesh read from a model file (glTF 2.0 binary, .glb): its parts, each a triangle mesh with the
// material the file gives it (base colour and base colour texture), and its bounds. Plain data that
// works headless; the renderer uploads the parts when a MeshRenderer names the model.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Model {
public:
    // A file larger than this, or one with more vertices or triangles, is refused before any of it
    // is kept: no piece of furniture needs more, and a broken count must not reserve gigabytes.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    static constexpr std::size_t kMaxVertices = 1u << 20;

    struct Part {
        Mesh mesh;
        // Never null: a part the file gives no material is white.
        std::shared_ptr<Material> material;
    };

    std::string name;
    std::vector<Part> parts;
    // Axis-aligned bounds of every vertex, in the model's own space (zero when it has none).
    Vector3 boundsMin{0, 0, 0};
    Vector3 boundsMax{0, 0, 0};

    Vector3 BoundsCentre() const { return (boundsMin + boundsMax) * 0.5f; }
    Vector3 BoundsSize() const { return boundsMax - boundsMin; }
    int TriangleCount() const;

    // Reads a glTF 2.0 file (binary .glb, or .gltf with its buffers beside it). The file's
    // right-handed space is turned into this engine's left-handed one by mirroring X, node
    // transforms are applied, faces are triangulated and missing normals made. Throws
    // std::runtime_error naming the file and the problem for a missing, oversized or broken file
    // or one without triangles.
    static std::shared_ptr<Model> LoadFile(const std::filesystem::path& file);
    static std::shared_ptr<Model> FromMemory(const std::uint8_t* data, std::size_t size, const std::string& name);
};

}  // namespace engine
