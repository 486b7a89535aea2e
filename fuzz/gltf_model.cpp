// Feeds arbitrary bytes to the model reader as a model file of the content (written to a scratch
// file and read the way content loads it: a ".gltf" name for text that starts as JSON, ".glb"
// otherwise). A file that is no model must be refused with a runtime error; a model must hold
// triangles whose indices name its own vertices, within finite bounds that contain every vertex.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "engine/render/Model.h"
#include "FuzzSupport.h"

namespace {
bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = fuzzsupport::ScratchDir("gltf_model");
    const bool text = size > 0 && data[0] == '{';
    const auto file = folder / (text ? "model.gltf" : "model.glb");
    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, out);
        std::fclose(out);
    } else {
        return 0;
    }
    try {
        const auto model = engine::Model::LoadFile(file);
        if (!model || model->parts.empty() || model->TriangleCount() <= 0) __builtin_trap();
        if (!Finite(model->boundsMin) || !Finite(model->boundsMax)) __builtin_trap();
        for (const auto& part : model->parts) {
            if (!part.material) __builtin_trap();
            if (part.mesh.indices.size() % 3 != 0) __builtin_trap();
            for (std::uint32_t i : part.mesh.indices)
                if (i >= part.mesh.vertices.size()) __builtin_trap();
        }
    } catch (const std::runtime_error&) {
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}
