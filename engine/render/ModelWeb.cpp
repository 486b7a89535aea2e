// Models in the browser build, which has no importer library: read by the engine's own glTF reader.
#include "engine/render/Model.h"

#include "engine/render/GltfReader.h"

namespace engine {

int Model::TriangleCount() const {
    int n = 0;
    for (const Part& p : parts) n += p.mesh.TriangleCount();
    return n;
}

std::shared_ptr<Model> Model::FromMemory(const std::uint8_t* data, std::size_t size, const std::string& name) {
    return GltfReader::Read(data, size, name, {}, name);
}

std::shared_ptr<Model> Model::LoadFile(const std::filesystem::path& file) { return GltfReader::ReadFile(file); }

}  // namespace engine
