/*
 * Turns glTF bytes or a glTF file into a Model through the Assimp importer. Both entry points take
 * the same path: check the size, check the container, strip the importer down to its glTF 2
 * reader, import, then convert the scene into parts with materials and bounds. The checks come
 * before the import because they limit what the importer is given to parse. Problems found along
 * the way go through Refuse, which throws, so a caller gets a complete model or an exception. The
 * imported scene belongs to the local importer, so Convert copies what it keeps.
 */
#include "engine/render/Model.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <assimp/BaseImporter.h>
#include <assimp/Importer.hpp>
#include <assimp/importerdesc.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include "engine/io/QuoteInput.h"

namespace engine {

namespace {

// Convert relies on these steps: PreTransformVertices bakes the node transforms into the vertices,
// so it can walk the flat mesh list and ignore the node tree, and SortByPType puts points and
// lines in meshes of their own, which it can skip whole.
constexpr unsigned kImportSteps = aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_PreTransformVertices |
                                  aiProcess_SortByPType | aiProcess_JoinIdenticalVertices |
                                  aiProcess_ValidateDataStructure | aiProcess_FindInvalidData;

// Being noreturn, it lets the checks below read as plain guards: the code after a failed one is
// not reached.
[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
    throw std::runtime_error("model " + QuoteInput(name) + ": " + why);
}

// Assembles a little-endian value byte by byte, so neither the host's byte order nor the pointer's
// alignment matters: 02 00 00 00 gives 2. The caller must have checked that four bytes are
// readable.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The importer library reads many formats and sizes its buffers from the lengths a file states, so
// only glTF reaches it: a binary file whose header and chunks lie inside its bytes, or a text file
// that starts as a JSON object. Anything else is refused here, before the importer allocates.
void CheckContainer(const std::uint8_t* data, std::size_t size, const std::string& name) {
    if (size >= 4 && std::equal(data, data + 4, "glTF")) {
        // The header is twelve bytes: the magic, the version at offset 4 and the total length at
        // offset 8. Both reads below depend on this check.
        if (size < 12) Refuse(name, "the binary header is cut short");
        if (ReadU32(data + 4) != 2) Refuse(name, "binary glTF version " + std::to_string(ReadU32(data + 4)) + ", not 2");
        if (ReadU32(data + 8) != size)
            Refuse(name, "the header states " + std::to_string(ReadU32(data + 8)) + " bytes, the file has " +
                             std::to_string(size));
        std::size_t at = 12;
        int chunks = 0;
        while (at < size) {
            // Comparing with what remains, rather than adding to `at`, cannot overflow; the loop
            // condition keeps `size - at` from wrapping.
            if (size - at < 8) Refuse(name, "chunk " + std::to_string(chunks) + " is cut short");
            const std::uint32_t length = ReadU32(data + at);
            // The 8 is the chunk's own length and type fields. In a 40-byte file the first chunk
            // starts at 12 and may state at most 20 bytes; with exactly 20, `at` becomes 40 and
            // the loop ends.
            if (length > size - at - 8)
                Refuse(name, "chunk " + std::to_string(chunks) + " states " + std::to_string(length) +
                                 " bytes, more than the file holds");
            at += 8 + length;
            ++chunks;
        }
        if (chunks == 0) Refuse(name, "the binary file has no chunks");
        return;
    }
    std::size_t i = 0;
    while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
    if (i == size || data[i] != '{') Refuse(name, "not a glTF file (neither binary glTF nor a JSON document)");
}

// The importer library reads some forty formats and, when the one a name suggests fails, tries the
// others on the same bytes; only its glTF 2 reader is left registered, so a model file is glTF or
// nothing.
void KeepOnlyGltf(Assimp::Importer& importer) {
    // Counts down because unregistering a reader shifts the ones after it; going up would skip
    // entries.
    for (std::size_t i = importer.GetImporterCount(); i-- > 0;) {
        const aiImporterDesc* desc = importer.GetImporterInfo(i);
        if (!desc || !desc->mName || std::string_view(desc->mName).find("glTF2") == std::string_view::npos) {
            // An unregistered reader is no longer the importer's to delete.
            Assimp::BaseImporter* reader = importer.GetImporter(i);
            if (importer.UnregisterLoader(reader) == aiReturn_SUCCESS) delete reader;
        }
    }
}

// Reads exactly `size` bytes; a file that has become shorter since it was measured sets the
// stream's fail state and is refused. The buffer is allocated up front, so the caller must have
// limited `size`.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file, std::size_t size, const std::string& name) {
    std::vector<std::uint8_t> bytes(size);
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        Refuse(name, "cannot be read");
    return bytes;
}

std::shared_ptr<Texture2D> TextureOf(const aiScene& scene, const aiMaterial& mat, const std::string& name,
                                     const std::filesystem::path& folder) {
    aiString path;
    // Base colour is asked for first and diffuse is the fallback. A material with neither yields
    // null, and the part is drawn untextured.
    if (mat.GetTexture(aiTextureType_BASE_COLOR, 0, &path) != AI_SUCCESS &&
        mat.GetTexture(aiTextureType_DIFFUSE, 0, &path) != AI_SUCCESS)
        return nullptr;
    if (const aiTexture* embedded = scene.GetEmbeddedTexture(path.C_Str())) {
        // Assimp marks a compressed image with a height of 0 and then stores its length in bytes
        // in mWidth, which is why mWidth is passed as the size below.
        if (embedded->mHeight != 0)
            Refuse(name, "uncompressed embedded textures are not supported (store the image as PNG)");
        return Texture2D::Decode(reinterpret_cast<const std::uint8_t*>(embedded->pcData), embedded->mWidth,
                                 name + "/" + std::string(path.C_Str()));
    }
    // FromMemory passes an empty folder, so a model given as bytes must carry its textures inside
    // it.
    if (folder.empty())
        Refuse(name, "texture " + QuoteInput(path.C_Str()) + " lies outside the file");
    // A texture file beside the model: names from the file stay inside its folder.
    std::filesystem::path rel(path.C_Str());
    // Tested per path component, so "a/../b.png" is refused although it would resolve inside the
    // folder, while a name such as "a..b.png" passes.
    for (auto& part : rel)
        if (part == "..") Refuse(name, "texture " + QuoteInput(path.C_Str()) + " is outside the model's folder");
    // Joining an absolute path to `folder` would discard the folder.
    if (rel.is_absolute()) Refuse(name, "texture " + QuoteInput(path.C_Str()) + " is an absolute path");
    return Texture2D::LoadPng(folder / rel);
}

// Called once per kept mesh, so two parts with the same material index get separate Material
// objects. Names take the form "chair#0".
std::shared_ptr<Material> MaterialOf(const aiScene& scene, unsigned index, const std::string& name,
                                     const std::filesystem::path& folder) {
    auto out = std::make_shared<Material>(name + "#" + std::to_string(index));
    // An index past the scene's list yields a material left at its defaults instead of null, since
    // every part must have one.
    if (index >= scene.mNumMaterials) return out;
    const aiMaterial& mat = *scene.mMaterials[index];
    aiColor4D c(1, 1, 1, 1);
    // If neither key is present, `c` keeps its initial opaque white.
    if (mat.Get(AI_MATKEY_BASE_COLOR, c) != AI_SUCCESS) mat.Get(AI_MATKEY_COLOR_DIFFUSE, c);
    float opacity = 1;
    // Opacity can only lower alpha: with alpha 0.5, an opacity of 0.8 changes nothing and 0.2
    // gives 0.2.
    if (mat.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS && opacity < c.a) c.a = opacity;
    out->color = {math::Clamp01(c.r), math::Clamp01(c.g), math::Clamp01(c.b), math::Clamp01(c.a)};
    if (auto tex = TextureOf(scene, mat, name, folder)) out->SetTexture("_MainTex", std::move(tex));
    return out;
}

std::shared_ptr<Model> Convert(const aiScene* scene, const std::string& name, const std::filesystem::path& folder) {
    if (!scene || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) || !scene->mRootNode) Refuse(name, "the file holds no scene");
    // The limit applies to the sum over all meshes, including those skipped later, and is tested
    // before any vertex storage is reserved.
    std::size_t vertices = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) vertices += scene->mMeshes[i]->mNumVertices;
    if (vertices > Model::kMaxVertices)
        Refuse(name, std::to_string(vertices) + " vertices, more than " + std::to_string(Model::kMaxVertices));
    auto model = std::make_shared<Model>();
    model->name = name;
    bool first = true;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) {
        const aiMesh& src = *scene->mMeshes[i];
        if (!(src.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || !src.HasNormals()) continue;
        Model::Part part;
        part.mesh.vertices.reserve(src.mNumVertices);
        for (unsigned v = 0; v < src.mNumVertices; ++v) {
            // Mirroring X turns the file's right-handed space into this engine's left-handed one.
            const aiVector3D& p = src.mVertices[v];
            const aiVector3D& n = src.mNormals[v];
            Vector2 uv{0, 0};
            if (src.HasTextureCoords(0)) uv = {src.mTextureCoords[0][v].x, src.mTextureCoords[0][v].y};
            const Vector3 pos{-p.x, p.y, p.z};
            part.mesh.AddVertex(pos, Vector3{-n.x, n.y, n.z}, uv);
            // The first vertex seeds both corners. Growing from the default zeros instead would
            // pull the origin in: x values from 2 to 3 would give a minimum of 0.
            if (first) {
                model->boundsMin = model->boundsMax = pos;
                first = false;
            }
            model->boundsMin = glm::min(model->boundsMin, pos);
            model->boundsMax = glm::max(model->boundsMax, pos);
        }
        for (unsigned f = 0; f < src.mNumFaces; ++f) {
            const aiFace& face = src.mFaces[f];
            if (face.mNumIndices != 3) continue;
            // Must come before AddTriangle, which looks up the normals of these vertices.
            if (face.mIndices[0] >= src.mNumVertices || face.mIndices[1] >= src.mNumVertices ||
                face.mIndices[2] >= src.mNumVertices)
                Refuse(name, "a face refers to a vertex the mesh does not have");
            // The mirror reverses the winding; AddTriangle turns each face by its vertices' normals.
            part.mesh.AddTriangle(face.mIndices[0], face.mIndices[1], face.mIndices[2]);
        }
        // A mesh that yielded no triangle is dropped before its material is built, so its texture
        // is not loaded either.
        if (part.mesh.indices.empty()) continue;
        part.material = MaterialOf(*scene, src.mMaterialIndex, name, folder);
        model->parts.push_back(std::move(part));
    }
    if (model->parts.empty()) Refuse(name, "the file has no triangles");
    return model;
}

}  // namespace

int Model::TriangleCount() const {
    int n = 0;
    for (const Part& p : parts) n += p.mesh.TriangleCount();
    return n;
}

std::shared_ptr<Model> Model::FromMemory(const std::uint8_t* data, std::size_t size, const std::string& name) {
    if (!data || size == 0) Refuse(name, "the file is empty");
    if (size > kMaxFileBytes) Refuse(name, std::to_string(size) + " bytes, more than " + std::to_string(kMaxFileBytes));
    CheckContainer(data, size, name);
    Assimp::Importer importer;
    KeepOnlyGltf(importer);
    const aiScene* scene = importer.ReadFileFromMemory(data, size, kImportSteps, "glb");
    if (!scene) Refuse(name, std::string("not a readable glTF file: ") + importer.GetErrorString());
    return Convert(scene, name, {});
}

// Errors quote the full file name, "chair.glb", while the finished model is named by the stem,
// "chair".
std::shared_ptr<Model> Model::LoadFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::error_code ec;
    // The error_code overload keeps a missing file from throwing a filesystem_error, so it is
    // reported through Refuse like other problems.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) Refuse(name, "cannot be read: " + ec.message());
    if (size > kMaxFileBytes) Refuse(name, std::to_string(size) + " bytes, more than " + std::to_string(kMaxFileBytes));
    if (size == 0) Refuse(name, "the file is empty");
    {
        // The bytes serve only the container check; the block frees them before the importer reads
        // the file for itself.
        const auto bytes = ReadBytes(file, static_cast<std::size_t>(size), name);
        CheckContainer(bytes.data(), bytes.size(), name);
    }
    Assimp::Importer importer;
    KeepOnlyGltf(importer);
    // Imported by path rather than from the bytes, so that a text .gltf can find the buffer files
    // beside it.
    const aiScene* scene = importer.ReadFile(file.string(), kImportSteps);
    if (!scene) Refuse(name, std::string("not a readable glTF file: ") + importer.GetErrorString());
    return Convert(scene, file.stem().string(), file.parent_path());
}

}  // namespace engine
