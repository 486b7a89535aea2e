/*
 * Turns the bytes of a glTF file into a Model in two passes. Parse splits a .glb into its JSON and
 * binary chunk, or takes the input as plain JSON, and leaves both in a Document; Convert then
 * loads the remaining buffers and walks the node tree, adding one part per triangle primitive. The
 * Document is handed to nearly every helper, and its buffers must be complete before the walk
 * starts, since accessors and embedded images point straight into them. A broken rule ends in
 * Refuse, which throws, so a caller gets a whole model or an exception.
 */
#include "engine/render/GltfReader.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <nlohmann/json.hpp>

#include "engine/io/QuoteInput.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

using json = nlohmann::json;

constexpr std::uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kChunkJson = 0x4E4F534A;
constexpr std::uint32_t kChunkBin = 0x004E4942;
constexpr int kFloat = 5126;
constexpr int kTriangles = 4;

[[noreturn]] void Refuse(const std::string& name, const std::string& why) {
    throw std::runtime_error("model " + QuoteInput(name) + ": " + why);
}

// Copies through memcpy because chunk data may sit at an address not aligned for a 32-bit load.
// The caller must have checked that four bytes are there.
std::uint32_t ReadU32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The working state of one read. After Parse, buffers holds at most the .glb's binary chunk;
// Convert appends the rest, so that a position in buffers equals the index used by the JSON's
// buffer views.
struct Document {
    std::string name;
    std::filesystem::path folder;  // empty: nothing may be read beside the file
    json gltf;
    std::vector<std::vector<std::uint8_t>> buffers;
};

// An absent key gives the fallback, but a present one must be a non-negative integer: -1, 4.0 and
// "4" are all refused rather than converted, so the callers' range checks work on true unsigned
// values.
std::size_t SizeOf(const json& j, const char* key, std::size_t fallback, const Document& doc) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number_unsigned()) Refuse(doc.name, std::string("\"") + key + "\" is not a count");
    return j[key].get<std::size_t>();
}

// Resolves one cross-reference of the file. The result is known to be an object, so callers may
// look up keys without testing again. It refers into doc.gltf, so it lasts only while that JSON is
// left unchanged.
const json& Item(const Document& doc, const char* list, const json& index) {
    if (!index.is_number_unsigned() || !doc.gltf.contains(list) || !doc.gltf[list].is_array() ||
        index.get<std::size_t>() >= doc.gltf[list].size())
        Refuse(doc.name, std::string("refers to a missing entry of \"") + list + "\"");
    const json& item = doc.gltf[list][index.get<std::size_t>()];
    if (!item.is_object()) Refuse(doc.name, std::string("an entry of \"") + list + "\" is not an object");
    return item;
}

// Maps a URI from the file to a path under the model's folder. Each path component is compared, so
// "a/../b.bin" is refused while "a..b.bin" is accepted.
std::filesystem::path Beside(const Document& doc, const std::string& uri) {
    if (doc.folder.empty()) Refuse(doc.name, "file " + QuoteInput(uri) + " lies outside the file");
    std::filesystem::path rel(uri);
    for (const auto& part : rel)
        if (part == "..") Refuse(doc.name, "file " + QuoteInput(uri) + " is outside the model's folder");
    // The colon test catches drive letters and URI schemes alike, so a buffer or image embedded as
    // a "data:" URI is refused here too.
    if (rel.is_absolute() || uri.find(':') != std::string::npos)
        Refuse(doc.name, "file " + QuoteInput(uri) + " is not a path beside the model");
    return doc.folder / rel;
}

// The size is tested before the vector is allocated, so an oversized file costs no memory.
std::vector<std::uint8_t> ReadWhole(const Document& doc, const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) Refuse(doc.name, file.filename().string() + " cannot be read: " + ec.message());
    if (size > Model::kMaxFileBytes) Refuse(doc.name, file.filename().string() + " is too large");
    std::vector<std::uint8_t> bytes(size);
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        Refuse(doc.name, file.filename().string() + " cannot be read");
    return bytes;
}

// The bytes of a buffer view: pointer and length, inside its buffer.
std::pair<const std::uint8_t*, std::size_t> ViewBytes(const Document& doc, const json& viewIndex) {
    const json& view = Item(doc, "bufferViews", viewIndex);
    // A missing or malformed buffer number becomes buffers.size(), one past the last index, so the
    // single test below refuses it together with numbers that are too large.
    const std::size_t buffer = view.contains("buffer") && view["buffer"].is_number_unsigned()
                                   ? view["buffer"].get<std::size_t>()
                                   : doc.buffers.size();
    if (buffer >= doc.buffers.size()) Refuse(doc.name, "a buffer view names a missing buffer");
    const std::size_t offset = SizeOf(view, "byteOffset", 0, doc);
    const std::size_t length = SizeOf(view, "byteLength", 0, doc);
    const auto& bytes = doc.buffers[buffer];
    // Subtracting only after offset is known to fit keeps the unsigned difference from wrapping.
    // With a 100-byte buffer and offset 90, a length of 20 exceeds the remaining 10 and is
    // refused, where offset + length could overflow for huge values.
    if (offset > bytes.size() || length > bytes.size() - offset) Refuse(doc.name, "a buffer view runs past its buffer");
    return {bytes.data() + offset, length};
}

// Zero stands for any other type, matrices included; no caller asks for zero components, so
// ReadAccessor refuses it.
int ComponentCount(const std::string& type) {
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    return 0;
}

int ComponentBytes(int componentType) {
    switch (componentType) {
        case 5120: case 5121: return 1;
        case 5122: case 5123: return 2;
        case 5125: case kFloat: return 4;
        default: return 0;
    }
}

// An accessor's elements as numbers (floats or unsigned indices), checked against its view.
std::vector<double> ReadAccessor(const Document& doc, const json& index, int wantComponents, bool indices) {
    const json& acc = Item(doc, "accessors", index);
    if (acc.contains("sparse")) Refuse(doc.name, "sparse accessors are not supported");
    const int componentType = acc.value("componentType", 0);
    const int components = ComponentCount(acc.value("type", std::string()));
    const int bytes = ComponentBytes(componentType);
    if (components != wantComponents || bytes == 0) Refuse(doc.name, "an accessor has an unexpected type");
    // Indices must be one of the three unsigned integer types and everything else must be float,
    // so integer-coded texture coordinates are refused. The value switch below relies on this: its
    // default branch can only meet kFloat.
    if (indices ? (componentType != 5121 && componentType != 5123 && componentType != 5125) : componentType != kFloat)
        Refuse(doc.name, "an accessor has an unsupported component type");
    const std::size_t count = SizeOf(acc, "count", 0, doc);
    // Bounds the allocation below, which happens before the count is compared with the bytes
    // present; an accessor without a view has no bytes to compare with at all.
    if (count > Model::kMaxVertices * 8) Refuse(doc.name, "an accessor has too many elements");
    std::vector<double> out(count * static_cast<std::size_t>(components), 0.0);
    if (!acc.contains("bufferView")) return out;  // all zeros, as the format says
    const auto [data, length] = ViewBytes(doc, acc["bufferView"]);
    const json& view = Item(doc, "bufferViews", acc["bufferView"]);
    const std::size_t offset = SizeOf(acc, "byteOffset", 0, doc);
    const std::size_t element = static_cast<std::size_t>(components * bytes);
    const std::size_t stride = SizeOf(view, "byteStride", element, doc);
    // Also keeps the stride above zero, since element is at least 1, so the division in the next
    // test is defined.
    if (stride < element) Refuse(doc.name, "a buffer view's stride is shorter than its elements");
    // The last element needs only its own bytes, not a full stride. Three tightly packed float
    // VEC3 have stride and element 12: 2 * 12 + 12 = 36 fits a 36-byte view, while 35 bytes are
    // refused. The division comes first so that the product after it cannot overflow.
    if (count > 0 && (offset > length || (count - 1) > (length - offset) / stride ||
                      (count - 1) * stride + element > length - offset))
        Refuse(doc.name, "an accessor runs past its buffer view");
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* at = data + offset + i * stride;
        for (int c = 0; c < components; ++c) {
            const std::uint8_t* p = at + c * bytes;
            double v = 0;
            switch (componentType) {
                case 5121: v = *p; break;
                case 5123: { std::uint16_t x; std::memcpy(&x, p, 2); v = x; break; }
                case 5125: { std::uint32_t x; std::memcpy(&x, p, 4); v = x; break; }
                default: { float x; std::memcpy(&x, p, 4); v = x; break; }
            }
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = v;
        }
    }
    return out;
}

// A matrix takes precedence over translation, rotation and scale; those default to the identity
// one by one when absent.
glm::mat4 LocalTransform(const Document& doc, const json& node) {
    if (node.contains("matrix")) {
        const json& m = node["matrix"];
        if (!m.is_array() || m.size() != 16) Refuse(doc.name, "a node's matrix is not 16 numbers");
        float v[16];
        for (int i = 0; i < 16; ++i) {
            if (!m[static_cast<std::size_t>(i)].is_number()) Refuse(doc.name, "a node's matrix is not 16 numbers");
            v[i] = m[static_cast<std::size_t>(i)].get<float>();
        }
        return glm::make_mat4(v);  // column-major in the file and in glm
    }
    auto vec = [&](const char* key, std::size_t n, std::vector<float> fallback) {
        if (!node.contains(key)) return fallback;
        const json& a = node[key];
        if (!a.is_array() || a.size() != n) Refuse(doc.name, std::string("a node's \"") + key + "\" has the wrong size");
        std::vector<float> out;
        for (const auto& x : a) {
            if (!x.is_number()) Refuse(doc.name, std::string("a node's \"") + key + "\" is not numbers");
            out.push_back(x.get<float>());
        }
        return out;
    };
    const auto t = vec("translation", 3, {0, 0, 0});
    const auto r = vec("rotation", 4, {0, 0, 0, 1});
    const auto s = vec("scale", 3, {1, 1, 1});
    // The file stores a quaternion as x, y, z, w, while this glm constructor takes w first.
    const glm::quat q(r[3], r[0], r[1], r[2]);
    // Column vectors are multiplied from the right, so scale acts first, then rotation, then
    // translation. Another order would turn or scale the node's offset as well.
    return glm::translate(glm::mat4(1), {t[0], t[1], t[2]}) * glm::mat4_cast(q) * glm::scale(glm::mat4(1), {s[0], s[1], s[2]});
}

// Follows material to texture to image and returns null when the material names no base colour
// texture or the texture no source. Image data inside a buffer view wins over a file; a URI goes
// through Beside and is loaded as PNG.
std::shared_ptr<Texture2D> TextureOf(const Document& doc, const json& material) {
    const json* info = nullptr;
    if (material.contains("pbrMetallicRoughness") && material["pbrMetallicRoughness"].is_object() &&
        material["pbrMetallicRoughness"].contains("baseColorTexture"))
        info = &material["pbrMetallicRoughness"]["baseColorTexture"];
    if (!info || !info->is_object() || !info->contains("index")) return nullptr;
    const json& texture = Item(doc, "textures", (*info)["index"]);
    if (!texture.contains("source")) return nullptr;
    const json& image = Item(doc, "images", texture["source"]);
    if (image.contains("bufferView")) {
        const auto [data, length] = ViewBytes(doc, image["bufferView"]);
        return Texture2D::Decode(data, length, doc.name + "/*" + std::to_string(texture["source"].get<std::size_t>()));
    }
    if (!image.contains("uri") || !image["uri"].is_string()) Refuse(doc.name, "an image has neither data nor a file");
    return Texture2D::LoadPng(Beside(doc, image["uri"].get<std::string>()));
}

// Makes a new Material on each call, so two primitives with the same index get separate objects of
// the same name. A null index gives plain white named after fallbackIndex; the caller passes the
// number of materials, so with three of them (#0 to #2) the default is "#3".
std::shared_ptr<Material> MaterialOf(const Document& doc, const json& index, std::size_t fallbackIndex) {
    const std::size_t number = index.is_number_unsigned() ? index.get<std::size_t>() : fallbackIndex;
    auto out = std::make_shared<Material>(doc.name + "#" + std::to_string(number));
    if (index.is_null()) return out;
    const json& mat = Item(doc, "materials", index);
    Color c{1, 1, 1, 1};
    if (mat.contains("pbrMetallicRoughness") && mat["pbrMetallicRoughness"].is_object() &&
        mat["pbrMetallicRoughness"].contains("baseColorFactor")) {
        const json& f = mat["pbrMetallicRoughness"]["baseColorFactor"];
        if (!f.is_array() || f.size() != 4) Refuse(doc.name, "a base colour is not four numbers");
        float v[4];
        for (int i = 0; i < 4; ++i) {
            if (!f[static_cast<std::size_t>(i)].is_number()) Refuse(doc.name, "a base colour is not four numbers");
            v[i] = math::Clamp01(f[static_cast<std::size_t>(i)].get<float>());
        }
        c = {v[0], v[1], v[2], v[3]};
    }
    out->color = c;
    // This is the property Material::mainTexture looks for first.
    if (auto tex = TextureOf(doc, mat)) out->SetTexture("_MainTex", std::move(tex));
    return out;
}

// Appends at most one part, with the node's transform baked into its vertices. Primitives that are
// not triangle lists or have no positions are skipped, not refused. The vertices total and the
// first flag run across the whole model, so a 100-vertex mesh placed by two nodes counts as 200
// toward the limit.
void AddPrimitive(const Document& doc, const json& prim, const glm::mat4& world, Model& model, bool& first,
                  std::size_t& vertices) {
    if (!prim.is_object() || prim.value("mode", kTriangles) != kTriangles) return;
    if (!prim.contains("attributes") || !prim["attributes"].is_object() || !prim["attributes"].contains("POSITION")) return;
    const json& attrs = prim["attributes"];
    const auto pos = ReadAccessor(doc, attrs["POSITION"], 3, false);
    const std::size_t n = pos.size() / 3;
    vertices += n;
    if (vertices > Model::kMaxVertices)
        Refuse(doc.name, std::to_string(vertices) + " vertices, more than " + std::to_string(Model::kMaxVertices));
    std::vector<double> nor, uv;
    if (attrs.contains("NORMAL")) nor = ReadAccessor(doc, attrs["NORMAL"], 3, false);
    if (attrs.contains("TEXCOORD_0")) uv = ReadAccessor(doc, attrs["TEXCOORD_0"], 2, false);
    // An empty normal or texture coordinate list counts as absent. Otherwise the counts must match
    // the positions, because the loops below index all three with the same v.
    if ((!nor.empty() && nor.size() != pos.size()) || (!uv.empty() && uv.size() / 2 != n))
        Refuse(doc.name, "a primitive's attributes have different counts");
    std::vector<std::uint32_t> idx;
    if (prim.contains("indices")) {
        for (double v : ReadAccessor(doc, prim["indices"], 1, true)) idx.push_back(static_cast<std::uint32_t>(v));
    } else {
        for (std::uint32_t i = 0; i < n; ++i) idx.push_back(i);
    }
    // Drops an incomplete last triangle: 8 indices become 6.
    idx.resize(idx.size() - idx.size() % 3);
    // Must come before the normals are built, which use these indices to address p and nn
    // directly.
    for (std::uint32_t i : idx)
        if (i >= n) Refuse(doc.name, "a face refers to a vertex the mesh does not have");

    std::vector<glm::vec3> p(n), nn(n, glm::vec3(0));
    for (std::size_t v = 0; v < n; ++v)
        p[v] = glm::vec3(world * glm::vec4(pos[3 * v], pos[3 * v + 1], pos[3 * v + 2], 1.0));
    if (!nor.empty()) {
        // The inverse transpose keeps normals perpendicular under uneven scale. With scale (2, 1,
        // 1) the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised, whereas the plain
        // matrix would give (2, 1, 0).
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        for (std::size_t v = 0; v < n; ++v) {
            const glm::vec3 t = normalMatrix * glm::vec3(nor[3 * v], nor[3 * v + 1], nor[3 * v + 2]);
            const float len = glm::length(t);
            nn[v] = len > 0 ? t / len : t;
        }
    } else {
        // Smooth normals: each vertex takes the area-weighted normals of its faces.
        for (std::size_t f = 0; f + 2 < idx.size(); f += 3) {
            // The cross product's length is twice the triangle's area, so leaving it unnormalised
            // gives the weighting: a face of area 2 adds a vector of length 4, one of area 0.5 a
            // vector of length 1.
            const glm::vec3 fn = glm::cross(p[idx[f + 1]] - p[idx[f]], p[idx[f + 2]] - p[idx[f]]);
            for (int k = 0; k < 3; ++k) nn[idx[f + static_cast<std::size_t>(k)]] += fn;
        }
        // A vertex that no face uses keeps a zero normal, and the length test avoids dividing by
        // zero for it.
        for (auto& v : nn)
            if (float len = glm::length(v); len > 0) v /= len;
    }

    Model::Part part;
    part.mesh.vertices.reserve(n);
    for (std::size_t v = 0; v < n; ++v) {
        // Transforms and normals were computed in the file's own space; X is negated only here,
        // for position and normal together. V turns from 0.25 into 0.75.
        const Vector3 position{-p[v].x, p[v].y, p[v].z};
        const Vector2 texcoord = uv.empty() ? Vector2{0, 0}
                                            : Vector2{static_cast<float>(uv[2 * v]), 1.0f - static_cast<float>(uv[2 * v + 1])};
        part.mesh.AddVertex(position, Vector3{-nn[v].x, nn[v].y, nn[v].z}, texcoord);
        if (first) {
            model.boundsMin = model.boundsMax = position;
            first = false;
        }
        model.boundsMin = glm::min(model.boundsMin, position);
        model.boundsMax = glm::max(model.boundsMax, position);
    }
    // Mirroring one axis reverses the winding, yet the indices go in unchanged: AddTriangle
    // compares each face with its vertex normals and turns it where needed. It also drops
    // degenerate triangles, which is why the list can still be empty afterwards.
    for (std::size_t f = 0; f + 2 < idx.size(); f += 3) part.mesh.AddTriangle(idx[f], idx[f + 1], idx[f + 2]);
    if (part.mesh.indices.empty()) return;
    const std::size_t materials = doc.gltf.contains("materials") && doc.gltf["materials"].is_array() ? doc.gltf["materials"].size() : 0;
    part.material = MaterialOf(doc, prim.contains("material") ? prim["material"] : json(), materials);
    model.parts.push_back(std::move(part));
}

// Visits a node before its children and passes its world matrix down as their parent. Roots have
// depth 0, so depth 64 is the deepest accepted; the limit also ends the recursion when a node is
// its own descendant.
void AddNode(const Document& doc, const json& index, const glm::mat4& parent, Model& model, bool& first,
             std::size_t& vertices, int depth) {
    if (depth > 64) Refuse(doc.name, "the node tree is too deep (a cycle?)");
    const json& node = Item(doc, "nodes", index);
    const glm::mat4 world = parent * LocalTransform(doc, node);
    if (node.contains("mesh")) {
        const json& mesh = Item(doc, "meshes", node["mesh"]);
        if (mesh.contains("primitives") && mesh["primitives"].is_array())
            for (const auto& prim : mesh["primitives"]) AddPrimitive(doc, prim, world, model, first, vertices);
    }
    if (node.contains("children") && node["children"].is_array())
        for (const auto& child : node["children"]) AddNode(doc, child, world, model, first, vertices, depth + 1);
}

std::shared_ptr<Model> Convert(Document& doc, const std::string& modelName) {
    if (!doc.gltf.is_object()) Refuse(doc.name, "the file holds no scene");
    // Buffers: the binary chunk (already in place for .glb) or files beside a .gltf.
    if (doc.gltf.contains("buffers") && doc.gltf["buffers"].is_array()) {
        const json& list = doc.gltf["buffers"];
        // A binary chunk already occupies slot 0, so loading starts at entry 1. Each later entry
        // adds exactly one buffer or throws, which keeps the slots in step with the list.
        for (std::size_t i = doc.buffers.empty() ? 0 : 1; i < list.size(); ++i) {
            if (!list[i].is_object() || !list[i].contains("uri") || !list[i]["uri"].is_string())
                Refuse(doc.name, "a buffer has no data");
            doc.buffers.push_back(ReadWhole(doc, Beside(doc, list[i]["uri"].get<std::string>())));
        }
        // Only a buffer shorter than declared is refused; a longer one is accepted, as a binary
        // chunk may carry padding after its data.
        for (std::size_t i = 0; i < list.size() && i < doc.buffers.size(); ++i) {
            const std::size_t declared = list[i].is_object() ? SizeOf(list[i], "byteLength", 0, doc) : 0;
            if (declared > doc.buffers[i].size()) Refuse(doc.name, "a buffer is shorter than it says");
        }
    }
    auto model = std::make_shared<Model>();
    model->name = modelName;
    bool first = true;
    std::size_t vertices = 0;
    json roots = json::array();
    if (doc.gltf.contains("scenes") && doc.gltf["scenes"].is_array() && !doc.gltf["scenes"].empty()) {
        const std::size_t scene = doc.gltf.value("scene", 0u);
        const json& s = Item(doc, "scenes", json(scene));
        if (s.contains("nodes") && s["nodes"].is_array()) roots = s["nodes"];
    } else if (doc.gltf.contains("nodes") && doc.gltf["nodes"].is_array()) {
        for (std::size_t i = 0; i < doc.gltf["nodes"].size(); ++i) roots.push_back(i);
    }
    for (const auto& root : roots) AddNode(doc, root, glm::mat4(1), *model, first, vertices, 0);
    // A returned model therefore has at least one part, and its bounds have been set from real
    // vertices.
    if (model->parts.empty()) Refuse(doc.name, "the file has no triangles");
    return model;
}

Document Parse(const std::uint8_t* data, std::size_t size, const std::string& name, std::filesystem::path folder) {
    Document doc;
    doc.name = name;
    doc.folder = std::move(folder);
    try {
        // Twelve bytes are the full .glb header: magic, version and total length. Shorter input,
        // or input without the magic, is tried as JSON text.
        if (size >= 12 && ReadU32(data) == kGlbMagic) {
            const std::size_t total = ReadU32(data + 8);
            if (ReadU32(data + 4) != 2) Refuse(name, "not a glTF 2.0 file");
            if (total > size) Refuse(name, "the file is shorter than its header says");
            std::size_t at = 12;
            bool sawJson = false;
            // Chunks are walked by their 8-byte headers. The loop condition makes total - at valid
            // after the header is skipped, so the length test cannot wrap. Only the first JSON and
            // first binary chunk are taken; others are passed over.
            while (at + 8 <= total) {
                const std::size_t length = ReadU32(data + at);
                const std::uint32_t type = ReadU32(data + at + 4);
                at += 8;
                if (length > total - at) Refuse(name, "a chunk runs past the end of the file");
                if (type == kChunkJson && !sawJson) {
                    doc.gltf = json::parse(data + at, data + at + length);
                    sawJson = true;
                } else if (type == kChunkBin && doc.buffers.empty()) {
                    doc.buffers.emplace_back(data + at, data + at + length);
                }
                // Rounds up to the next multiple of four, where the following chunk starts: a
                // length of 13 advances by 16.
                at += (length + 3) & ~std::size_t{3};
            }
            if (!sawJson) Refuse(name, "the file has no JSON chunk");
        } else {
            doc.gltf = json::parse(data, data + size);
        }
    } catch (const json::exception& e) {
        Refuse(name, std::string("not a readable glTF file: ") + e.what());
    }
    return doc;
}

}  // namespace

std::shared_ptr<Model> GltfReader::Read(const std::uint8_t* data, std::size_t size, const std::string& name,
                                        const std::filesystem::path& folder, const std::string& modelName) {
    if (!data || size == 0) Refuse(name, "the file is empty");
    if (size > Model::kMaxFileBytes) Refuse(name, std::to_string(size) + " bytes, more than " + std::to_string(Model::kMaxFileBytes));
    Document doc = Parse(data, size, name, folder);
    // From here on the model's own name, in messages and in its materials' names, as the
    // importer path words them.
    doc.name = modelName;
    return Convert(doc, modelName);
}

// Checks the size before allocating, then hands Read the parent path as the folder for companion
// files and the name without its extension as the model's name.
std::shared_ptr<Model> GltfReader::ReadFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) Refuse(name, "cannot be read: " + ec.message());
    if (size > Model::kMaxFileBytes) Refuse(name, std::to_string(size) + " bytes, more than " + std::to_string(Model::kMaxFileBytes));
    if (size == 0) Refuse(name, "the file is empty");
    std::vector<std::uint8_t> bytes(size);
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) Refuse(name, "cannot be read");
    return Read(bytes.data(), bytes.size(), name, file.parent_path(), file.stem().string());
}

}  // namespace engine
