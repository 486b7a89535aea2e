// Models read from glTF files: geometry turned into this engine's space, materials, bounds, and
// broken files refused with a reason (never a crash), headless.
#include "engine/render/Model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneError.h"
#include "tests/engine/render/RenderWorldTest.h"

namespace engine {
namespace {

// A red 1 m cube centred at (1, 0.5, 2), a blue 0.5 m sphere at (-1, 0.5, 0) and a see-through
// tile at (0, 0.5, -0.2), written by the kit generator's model writer.
const std::filesystem::path kOffset = std::filesystem::path(TALLOWBY_TEST_DATA_DIR) / "models" / "Offset.glb";

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const Model::Part* PartColoured(const Model& m, Color c) {
    for (const auto& p : m.parts)
        if (p.material->color == c) return &p;
    return nullptr;
}

TEST(Model, ReadsPartsInTheEnginesSpaceWithTheirColoursAndBounds) {
    auto model = Model::LoadFile(kOffset);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->name, "Offset");
    ASSERT_EQ(model->parts.size(), 3u);
    const float e = 1e-4f;
    EXPECT_NEAR(model->boundsMin.x, -1.25f, e);
    EXPECT_NEAR(model->boundsMin.y, 0.0f, e);
    EXPECT_NEAR(model->boundsMin.z, -0.25f, e);
    EXPECT_NEAR(model->boundsMax.x, 1.5f, e);
    EXPECT_NEAR(model->boundsMax.y, 1.0f, e);
    EXPECT_NEAR(model->boundsMax.z, 2.5f, e);
    // The cube stays on +X (the file's mirrored axis is turned back) with its faces pointing out.
    const Model::Part* red = PartColoured(*model, {1, 0, 0, 1});
    const Model::Part* blue = PartColoured(*model, {0, 0, 1, 1});
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(red->mesh.TriangleCount(), 12);
    for (const auto& v : red->mesh.vertices) {
        EXPECT_GT(v.position.x, 0.49f);
        const Vector3 out = v.position - Vector3{1, 0.5f, 2};
        EXPECT_GT(glm::dot(out, v.normal), 0.0f);
    }
    for (const auto& v : blue->mesh.vertices) EXPECT_LT(v.position.x, -0.74f);
    // Every triangle keeps the engine's winding: cross(b - a, c - a) along its normals.
    for (const auto& part : model->parts) {
        const auto& vs = part.mesh.vertices;
        for (std::size_t i = 0; i + 2 < part.mesh.indices.size(); i += 3) {
            const auto& a = vs[part.mesh.indices[i]];
            const auto& b = vs[part.mesh.indices[i + 1]];
            const auto& c = vs[part.mesh.indices[i + 2]];
            const Vector3 n = glm::cross(b.position - a.position, c.position - a.position);
            EXPECT_GE(glm::dot(n, a.normal + b.normal + c.normal), 0.0f);
        }
    }
    EXPECT_NE(PartColoured(*model, {0.2f, 0.8f, 0.9f, 0.4f}), nullptr);
}

TEST(Model, BrokenFilesAreRefusedWithTheReason) {
    const auto good = ReadAll(kOffset);
    ASSERT_GT(good.size(), 200u);
    auto truncated = std::vector<std::uint8_t>(good.begin(), good.begin() + 200);
    auto garbled = good;
    // The JSON chunk's first bytes: the document no longer parses.
    for (std::size_t i = 20; i < 40; ++i) garbled[i] = '#';
    auto bodyCut = std::vector<std::uint8_t>(good.begin(), good.end() - 400);
    const std::string noMesh = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": []}]})";
    const std::string text = "this is not a model";
    // A JSON chunk stating about a gigabyte in a file of a few kilobytes.
    auto chunkPastEnd = good;
    chunkPastEnd[12] = 0xf4, chunkPastEnd[13] = 0x06, chunkPastEnd[14] = 0x00, chunkPastEnd[15] = 0x3d;
    // Another format the importer library would read: only glTF is a model here.
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    // The same after a brace, so it starts as JSON would: no other reader may take it.
    const std::string braced = "{\n" + obj + "}\n";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {text.begin(), text.end()}},
        {"truncated", truncated},
        {"garbled", garbled},
        {"body cut", bodyCut},
        {"no meshes", {noMesh.begin(), noMesh.end()}},
        {"chunk past the end", chunkPastEnd},
        {"wavefront obj", {obj.begin(), obj.end()}},
        {"wavefront obj after a brace", {braced.begin(), braced.end()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Model::FromMemory(c.bytes.data(), c.bytes.size(), "Broken");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("model 'Broken': ", 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(Model::LoadFile("/nonexistent/Gone.glb"), std::runtime_error);
}

class ModelResources : public testing::RenderWorldTest {};

TEST_F(ModelResources, ScenesNameModelsAndABrokenOneRefusesTheScene) {
    content_.WriteBytes("Models/Offset.glb", ReadAll(kOffset));
    content_.Write("Models/Broken.glb", "glTF but not really");
    world_.LoadJson(R"({"objects": [{"id": "a", "name": "Chair", "components": [
        {"type": "MeshRenderer", "model": "Models/Offset", "color": [1, 1, 1, 0.5]}]}]})");
    auto* r = world_.Find("Chair")->GetComponent<MeshRenderer>();
    ASSERT_NE(r->model, nullptr);
    EXPECT_EQ(r->model, Resources::Load<Model>("Models/Offset"));
    // Without a material the renderer's colour tints each part; bounds are the model's.
    const Model::Part& p = r->model->parts.front();
    EXPECT_FLOAT_EQ(r->PartColor(p).a, p.material->color.a * 0.5f);
    Vector3 lo, hi;
    r->LocalBounds(lo, hi);
    EXPECT_NEAR(hi.z, 2.5f, 1e-4f);
    try {
        world_.LoadJson(R"({"objects": [{"id": "b", "name": "Bad", "components": [
            {"type": "MeshRenderer", "model": "Models/Broken"}]}]})", "Bad");
        ADD_FAILURE() << "a scene with a broken model loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("resource 'Models/Broken' not found or unreadable"), std::string::npos)
            << e.what();
    }
    std::string errors;
    for (auto& e : world_.runtime().GetLog().Entries()) errors += e.message + "\n";
    EXPECT_NE(errors.find("'Models/Broken' could not be read: model 'Broken.glb'"), std::string::npos) << errors;
}

}  // namespace
}  // namespace engine
