// The engine's own glTF reader (the browser build's) against the importer library the desktop
// reads models with: every model of the furniture kit must come out the same — parts, materials,
// bounds and every triangle with its winding, normals and texture coordinates — and broken files
// are refused with the reason, as the desktop refuses them.
#include "engine/render/GltfReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Model.h"

namespace engine {
namespace {

const std::filesystem::path kKit = std::filesystem::path(TALLOWBY_CONTENT_DIR) / "resources" / "Models" / "kit";
const std::filesystem::path kOffset = std::filesystem::path(TALLOWBY_TEST_DATA_DIR) / "models" / "Offset.glb";

// A file that cannot be opened gives an empty vector rather than an error.
std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A triangle as three corners (position, normal, uv), rounded, started at its smallest corner so
// that the same triangle with the same winding reads the same whatever the vertex order.
using Corner = std::array<long, 8>;
using Triangle = std::array<Corner, 3>;

// Rounds to steps of 0.0001, so 0.25 becomes 2500 and float noise far below a step mostly
// vanishes. Whole numbers also make -0 and 0 equal and give corners a plain order to sort by.
Corner CornerOf(const MeshVertex& v) {
    auto r = [](float x) { return std::lround(x * 1e4f); };
    return {r(v.position.x), r(v.position.y), r(v.position.z), r(v.normal.x), r(v.normal.y), r(v.normal.z), r(v.uv.x), r(v.uv.y)};
}

// The result is independent of how vertices are shared or numbered, since indices are resolved to
// corner values. An empty mesh gives an empty list.
std::vector<Triangle> Triangles(const Mesh& mesh) {
    std::vector<Triangle> out;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Triangle t{CornerOf(mesh.vertices[mesh.indices[i]]), CornerOf(mesh.vertices[mesh.indices[i + 1]]),
                   CornerOf(mesh.vertices[mesh.indices[i + 2]])};
        // Rotating keeps the cyclic order: (B, C, A) becomes (A, B, C), while the reversed (C, B,
        // A) becomes (A, C, B) and still differs. Sorting the corners instead would hide a flipped
        // winding.
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        out.push_back(t);
    }
    // Puts triangles in a common order, so the two readers may emit them differently. Duplicates
    // stay, so a triangle emitted twice is still noticed.
    std::sort(out.begin(), out.end());
    return out;
}

// Parts are paired by index, so their order must match too. The count is asserted first because
// the loop indexes both lists by the expected size.
void ExpectSameModel(const Model& expected, const Model& actual) {
    EXPECT_EQ(actual.name, expected.name);
    ASSERT_EQ(actual.parts.size(), expected.parts.size());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(actual.boundsMin[axis], expected.boundsMin[axis], 1e-5f);
        EXPECT_NEAR(actual.boundsMax[axis], expected.boundsMax[axis], 1e-5f);
    }
    for (std::size_t i = 0; i < expected.parts.size(); ++i) {
        SCOPED_TRACE("part " + std::to_string(i));
        const auto& e = expected.parts[i];
        const auto& a = actual.parts[i];
        EXPECT_EQ(a.material->name, e.material->name);
        EXPECT_EQ(a.material->color, e.material->color);
        // Compares only whether a main texture is present, not its pixels.
        EXPECT_EQ(a.material->GetTexture("_MainTex") != nullptr, e.material->GetTexture("_MainTex") != nullptr);
        EXPECT_EQ(a.mesh.TriangleCount(), e.mesh.TriangleCount());
        EXPECT_EQ(Triangles(a.mesh), Triangles(e.mesh));
    }
}

TEST(GltfReader, ReadsEveryKitModelAsTheDesktopImporterDoes) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kKit))
        if (entry.path().extension() == ".glb") files.push_back(entry.path());
    files.push_back(kOffset);
    // Keeps the test from passing on a nearly empty kit folder; with the extra model counted, at
    // least ten kit files are needed.
    ASSERT_GT(files.size(), 10u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto expected = Model::LoadFile(file);
        const auto actual = GltfReader::ReadFile(file);
        ExpectSameModel(*expected, *actual);
        const auto bytes = ReadAll(file);
        // The same bytes go through the in-memory entry point, with no folder given; only the
        // triangle count is compared on this path.
        const auto fromMemory = GltfReader::Read(bytes.data(), bytes.size(), "Mem", {}, "Mem");
        EXPECT_EQ(fromMemory->TriangleCount(), expected->TriangleCount());
    }
}

// A one-triangle model whose document and binary chunk a case can change before it is packed.
struct Glb {
    // Both nodes draw mesh 0, so one stored triangle yields two parts. The views cover 3 * 3 * 4 =
    // 36 bytes of float positions and 3 * 2 = 6 bytes of 16-bit indices.
    nlohmann::json doc = nlohmann::json::parse(R"({
        "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
        "nodes": [{"mesh": 0, "translation": [1, 0, 0], "children": [1]}, {"mesh": 0, "scale": [2, 2, 2]}],
        "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
        "buffers": [{"byteLength": 44}],
        "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                      {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]})");
    std::vector<std::uint8_t> bin;

    // Fills the chunk to match the views above: indices start at byte 36 and end at 42, and zeros
    // pad it to 44, a multiple of four.
    Glb() {
        const float positions[9] = {0, 0, 0, 0, 1, 0, 1, 0, 0};
        const std::uint16_t indices[3] = {0, 1, 2};
        bin.resize(44, 0);
        std::memcpy(bin.data(), positions, sizeof positions);
        std::memcpy(bin.data() + 36, indices, sizeof indices);
    }

    // Builds the binary glTF container: a 12-byte header, then the JSON and binary chunks, each
    // behind an 8-byte length and type. Lengths are taken from the current contents, so a changed
    // case is broken only where it was changed. The JSON is padded with spaces here, but bin is
    // not padded, so its size must stay a multiple of four.
    std::vector<std::uint8_t> Pack() const {
        std::string json = doc.dump();
        while (json.size() % 4) json.push_back(' ');
        std::vector<std::uint8_t> out;
        // Writes the lowest byte first, as the format requires: 44 goes out as 2C 00 00 00.
        auto u32 = [&out](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        };
        u32(0x46546C67);
        u32(2);
        // The total counts the header itself: with 400 bytes of JSON it is 12 + 8 + 400 + 8 + 44 =
        // 472.
        u32(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
        u32(static_cast<std::uint32_t>(json.size()));
        u32(0x4E4F534A);
        out.insert(out.end(), json.begin(), json.end());
        u32(static_cast<std::uint32_t>(bin.size()));
        u32(0x004E4942);
        out.insert(out.end(), bin.begin(), bin.end());
        return out;
    }
};

TEST(GltfReader, AppliesNodeTransformsDownTheTreeAndMakesMissingNormals) {
    const auto bytes = Glb().Pack();
    const auto model = GltfReader::Read(bytes.data(), bytes.size(), "T", {}, "T");
    ASSERT_EQ(model->parts.size(), 2u);
    // The child is scaled by 2 and moved with its parent to x = 1; X is mirrored on the way in.
    EXPECT_NEAR(model->boundsMin.x, -3.0f, 1e-6f);
    // The child's top corner is at 1 * 2 = 2, the parent's only at 1. Along x the child reaches 1
    // + 1 * 2 = 3, which mirroring turns into -3.
    EXPECT_NEAR(model->boundsMax.y, 2.0f, 1e-6f);
    // The document has no normals, so they are computed; the triangle lies flat in z, so they must
    // point along z. The sign is left open.
    for (const auto& p : model->parts)
        for (const auto& v : p.mesh.vertices) EXPECT_NEAR(std::fabs(v.normal.z), 1.0f, 1e-6f);
}

// Each case damages one thing. Four positions need 48 bytes of a 36-byte view; byte 38 is the low
// byte of the second index, so 9 points past the three vertices; giving node 1 the child 0 makes a
// loop that the depth limit has to stop.
TEST(GltfReader, BrokenFilesAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        void (*change)(Glb&);
        const char* reason;
    } cases[] = {
        {"accessor past its view", [](Glb& g) { g.doc["accessors"][0]["count"] = 4; }, "runs past its buffer view"},
        {"view past its buffer", [](Glb& g) { g.doc["bufferViews"][1]["byteLength"] = 600; }, "runs past its buffer"},
        {"index of a missing vertex", [](Glb& g) { g.bin[38] = 9; }, "a vertex the mesh does not have"},
        {"missing accessor", [](Glb& g) { g.doc["meshes"][0]["primitives"][0]["indices"] = 7; }, "missing entry of \"accessors\""},
        {"node cycle", [](Glb& g) { g.doc["nodes"][1]["children"] = {0}; }, "too deep"},
        {"wrong type", [](Glb& g) { g.doc["accessors"][0]["type"] = "VEC2"; }, "unexpected type"},
        {"buffer beside a file in memory", [](Glb& g) { g.doc["buffers"].push_back({{"uri", "x.bin"}}); }, "lies outside the file"},
        {"no triangles", [](Glb& g) { g.doc["meshes"][0]["primitives"][0]["mode"] = 1; }, "has no triangles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh model for every case, so damage does not pile up.
        Glb glb;
        c.change(glb);
        const auto bytes = glb.Pack();
        try {
            GltfReader::Read(bytes.data(), bytes.size(), "Broken", {}, "Broken");
            // Reached only when nothing was thrown. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // Finding the prefix at position 0 means the message starts with it, so the user
            // learns which model failed.
            EXPECT_EQ(what.rfind("model 'Broken': ", 0), 0u) << what;
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        }
    }
    auto cut = Glb().Pack();
    // The lengths written in the file now promise ten bytes more than there are.
    cut.resize(cut.size() - 10);
    EXPECT_THROW(GltfReader::Read(cut.data(), cut.size(), "Cut", {}, "Cut"), std::runtime_error);
    EXPECT_THROW(GltfReader::ReadFile("/nonexistent/Gone.glb"), std::runtime_error);
}

}  // namespace
}  // namespace engine
