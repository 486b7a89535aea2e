// The engine's own glTF 2.0 reader: binary (.glb) or JSON (.gltf with its buffers beside it), read
// straight into a Model with the same results as the importer library the desktop uses — node
// transforms applied, X mirrored into the engine's left-handed space, texture V flipped to the
// renderer's convention, smooth normals made where the file has none. Every offset, count and
// index of the file is checked against the bytes it has. The browser build reads models with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Model.h"

namespace engine {

class GltfReader {
public:
    // Throws std::runtime_error naming the file and the problem, as Model::LoadFile does. `name` is
    // used in messages and texture names, `modelName` becomes the model's name; files the document
    // names (buffers, images) are read from `folder` only, and only when it is not empty.
    static std::shared_ptr<Model> Read(const std::uint8_t* data, std::size_t size, const std::string& name,
                                       const std::filesystem::path& folder, const std::string& modelName);
    static std::shared_ptr<Model> ReadFile(const std::filesystem::path& file);
};

}  // namespace engine
