// Models on screen: each part in its colour where the model's space puts it, tinted or dressed
// by the renderer's colour or material, outlined and casting shadows like built-in meshes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Outline.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "tests/common/World.h"
#include "tests/engine/render/GlTestContext.h"

namespace engine {
namespace {

constexpr int kW = 160, kH = 120;

class ModelRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl_.ok()) GTEST_SKIP() << "no off-screen OpenGL 3.3 context: " << gl_.error();
        RegisterRenderTypes();
        renderer_ = &world_.runtime().Install<Renderer>(std::make_unique<Renderer>(kW, kH));
        renderer_->ambientLight = {1, 1, 1, 1};
        QualitySettings::SetQualityLevel(2);
        camera_ = &world_.Add<Camera>("Cam");
        camera_->backgroundColor = {0, 0, 0, 1};
        camera_->GetTransform().SetPosition({0, 0.5f, -5});
        renderer = &world_.Add<MeshRenderer>("Offset");
        renderer->model = Model::LoadFile(std::filesystem::path(TALLOWBY_TEST_DATA_DIR) / "models" / "Offset.glb");
    }
    std::array<int, 3> At(Vector3 world) {
        Vector3 v = camera_->WorldToViewportPoint(world, static_cast<float>(kW) / kH);
        int x = static_cast<int>(v.x * kW), y = static_cast<int>(v.y * kH), w = 0, h = 0;
        auto px = renderer_->ReadFrame(w, h);
        if (px.empty() || x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        const auto* p = px.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {p[0], p[1], p[2]};
    }

    GlTestContext gl_;
    testing::World world_;
    Renderer* renderer_ = nullptr;
    Camera* camera_ = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(ModelRenderTest, PartsShowInTheirColoursWhereTheModelPutsThem) {
    world_.Step();
    EXPECT_EQ(At({1, 0.5f, 1.5f}), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(At({-1, 0.5f, -0.25f}), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(At({0, -0.5f, 0}), (std::array<int, 3>{0, 0, 0}));
    // The see-through tile blends over the background, drawn after the opaque parts.
    auto tile = At({0, 0.5f, -0.21f});
    EXPECT_NEAR(tile[1], static_cast<int>(0.8f * 0.4f * 255), 3);
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 3);
    // The renderer's colour tints every part; a material dresses them all.
    renderer->color = {0.5f, 1, 1, 1};
    world_.Step();
    EXPECT_NEAR(At({1, 0.5f, 1.5f})[0], 128, 2);
    auto mat = std::make_shared<Material>("Green");
    mat->color = {0, 1, 0, 1};
    renderer->material = mat;
    world_.Step();
    EXPECT_EQ(At({1, 0.5f, 1.5f}), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(At({-1, 0.5f, -0.25f}), (std::array<int, 3>{0, 255, 0}));
}

TEST_F(ModelRenderTest, ModelsAreOutlinedAndCastShadows) {
    auto& outline = renderer->GetGameObject().AddComponent<Outline>();
    outline.OutlineColor = {1, 1, 0, 1};
    outline.OutlineWidth = 3;
    auto& sun = world_.Add<Light>("Sun");
    sun.GetTransform().SetEulerAngles({60, 0, 0});
    auto& floor = world_.Add<MeshRenderer>("Floor");
    floor.mesh = PrimitiveType::Plane;
    renderer_->ambientLight = {0.2f, 0.2f, 0.2f, 1};
    world_.Step();
    EXPECT_EQ(renderer_->LastFrame().outlines, 1);
    EXPECT_EQ(renderer_->LastFrame().shadowMapSize, 2048);
    // Just left of the blue sphere's silhouette: the band.
    auto band = At({-1.3f, 0.5f, 0});
    EXPECT_GT(band[0], 200);
    EXPECT_GT(band[1], 200);
    EXPECT_LT(band[2], 60);
    // Beyond the sphere, away from the light, the floor lies in its shadow.
    EXPECT_NEAR(At({-1, 0, 0.29f})[0], static_cast<int>(0.2f * 255), 3);
    EXPECT_EQ(At({-2, 0, 0.29f})[0], 255);
}

}  // namespace
}  // namespace engine
