/*
 * Draws small scenes off screen and checks the pixels and the frame statistics. A test places a
 * camera, meshes and lights in the world, and a step of that world draws one frame; the helpers
 * then read that frame back, so a change shows only after another step. Ambient light is full by
 * default, which makes a surface show its plain colour until a test lowers it. Most checks sample
 * the centre, where the meshes stand, and a corner, where the background shows.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTypes.h"
#include "tests/common/World.h"
#include "tests/engine/render/GlTestContext.h"
#include "tests/engine/render/TempContent.h"

namespace engine {
namespace {

constexpr int kW = 64, kH = 48;

// Wider than the bytes of the frame, so that -1 can stand for a frame that could not be read.
struct Rgba {
    int r, g, b, a;
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl_.ok())
            GTEST_SKIP() << "no off-screen OpenGL 3.3 context: " << gl_.error();
        RegisterRenderTypes();
        // The runtime takes ownership; renderer_ is a plain pointer, valid while world_ keeps the
        // renderer.
        renderer_ = &world_.runtime().Install<Renderer>(std::make_unique<Renderer>(kW, kH));
        // Level 1 draws at full size without multisampling, so one pixel of the frame is one
        // rendered sample.
        QualitySettings::SetQualityLevel(1);
        // Flat light unless a test adds some: what is drawn shows its colour as it is.
        renderer_->ambientLight = {1, 1, 1, 1};
    }

    Camera& MakeCamera(Color background = {0.1f, 0.2f, 0.3f, 1}, float depth = 0) {
        auto& cam = world_.Add<Camera>("Cam");
        cam.backgroundColor = background;
        cam.depth = depth;
        return cam;
    }
    MeshRenderer& MakeMesh(PrimitiveType type, Vector3 position, Color color, Vector3 scale = {1, 1, 1}) {
        auto& r = world_.Add<MeshRenderer>("Mesh");
        r.mesh = type;
        r.color = color;
        r.GetTransform().SetPosition(position);
        r.GetTransform().SetLocalScale(scale);
        return r;
    }
    // Expects a frame of the size given in SetUp, so a test that resizes the viewport has to read
    // the frame itself. The whole frame is read back on each call.
    Rgba Pixel(int x, int y) {
        int w = 0, h = 0;
        auto px = renderer_->ReadFrame(w, h);
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        if (px.empty())
            return {-1, -1, -1, -1};
        // Rows are packed without padding, four bytes to a pixel: with a width of 64, pixel (32,
        // 24) starts at byte (24 × 64 + 32) × 4 = 6272.
        const auto* p =
            px.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    Rgba Centre() { return Pixel(kW / 2, kH / 2); }
    Rgba Corner() { return Pixel(0, 0); }
    // Alpha is not compared, whatever the fourth number says; tests that care about it check it on
    // its own. The default tolerance absorbs rounding, while tests of untouched black or pure
    // colours pass 0.
    static void ExpectNear(Rgba got, Rgba want, int tolerance = 2) {
        EXPECT_NEAR(got.r, want.r, tolerance);
        EXPECT_NEAR(got.g, want.g, tolerance);
        EXPECT_NEAR(got.b, want.b, tolerance);
    }

    // Constructed before world_ and destroyed after it, so the context outlives the renderer.
    GlTestContext gl_;
    testing::World world_;
    Renderer* renderer_ = nullptr;
};

TEST_F(RendererTest, DrawsMeshesInFrontOfTheCameraOverItsBackground) {
    MakeCamera({0.2f, 0.4f, 0.6f, 1});
    MakeMesh(PrimitiveType::Cube, {0, 0, 3}, {1, 0.5f, 0, 1});
    world_.Step();
    ExpectNear(Centre(), {255, 128, 0, 255});
    ExpectNear(Corner(), {51, 102, 153, 255});
    EXPECT_EQ(Centre().a, 255);
    EXPECT_TRUE(renderer_->LastFrame().hadCamera);
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 1);
}

TEST_F(RendererTest, EveryPrimitiveCoversTheCentreWhenPlacedAhead) {
    MakeCamera({0, 0, 0, 1});
    for (int i = 0; i < kPrimitiveTypeCount; ++i) {
        auto type = static_cast<PrimitiveType>(i);
        auto& m = MakeMesh(type, {0, 0, 4}, {0, 1, 0, 1});
        // The plane lies flat: turn it to face the camera.
        if (type == PrimitiveType::Plane)
            m.GetTransform().SetEulerAngles({-90, 0, 0});
        world_.Step();
        ExpectNear(Centre(), {0, 255, 0, 255});
        // Removed at once, or the next, equally distant shape would be drawn together with this
        // one and prove nothing.
        Object::DestroyImmediate(&m.GetGameObject());
    }
}

TEST_F(RendererTest, WithoutACameraTheFrameIsBlack) {
    MakeMesh(PrimitiveType::Cube, {0, 0, 3}, {1, 1, 1, 1});
    world_.Step();
    ExpectNear(Centre(), {0, 0, 0, 255}, 0);
    EXPECT_FALSE(renderer_->LastFrame().hadCamera);
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 0);
}

TEST_F(RendererTest, TheEnabledCameraWithTheHighestDepthDraws) {
    MakeCamera({1, 0, 0, 1}, 5);
    auto& off = MakeCamera({0, 0, 1, 1}, 9);
    MakeCamera({0, 1, 0, 1}, 1);
    // Depth 9 would win if the camera were enabled. Of the other two, 5 beats 1, so the red
    // background shows.
    off.SetEnabled(false);
    world_.Step();
    ExpectNear(Corner(), {255, 0, 0, 255}, 0);
}

TEST_F(RendererTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    MakeCamera({0, 0, 0, 1});
    MakeMesh(PrimitiveType::Cube, {0, 0, 3}, {1, 1, 1, 1}).SetEnabled(false);
    MakeMesh(PrimitiveType::Sphere, {0, 0, 4}, {1, 1, 1, 1}).GetGameObject().SetActive(false);
    world_.Step();
    ExpectNear(Centre(), {0, 0, 0, 255}, 0);
}

// Only meshes whose bounds meet the view are drawn: not those behind the camera or off to the
// side, but a wide one whose centre lies outside while its side reaches in; renderers enabled
// again are drawn again.
TEST_F(RendererTest, MeshesOutsideTheViewAreLeftOutByTheirBounds) {
    MakeCamera({0, 0, 0, 1});
    MakeMesh(PrimitiveType::Cube, {0, 0, 3}, {1, 0, 0, 1});
    MakeMesh(PrimitiveType::Cube, {0, 0, -3}, {0, 1, 0, 1});
    MakeMesh(PrimitiveType::Sphere, {40, 0, 3}, {0, 1, 0, 1});
    // For a cube of side 1, the wall spans x from -10 to 50: its centre is far to the right, but
    // its side crosses the whole view. A test of the centre alone would drop it.
    auto& wall = MakeMesh(PrimitiveType::Cube, {20, 0, 8}, {0, 0, 1, 1}, {60, 40, 1});
    world_.Step();
    // Four meshes: the red cube and the wall are drawn, the one behind the camera and the sphere
    // 40 m to the side are culled.
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 2);
    EXPECT_EQ(renderer_->LastFrame().culled, 2);
    ExpectNear(Centre(), {255, 0, 0, 255});
    ExpectNear(Corner(), {0, 0, 255, 255});
    wall.SetEnabled(false);
    world_.Step();
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 1);
    ExpectNear(Corner(), {0, 0, 0, 255}, 0);
    wall.SetEnabled(true);
    world_.Step();
    EXPECT_EQ(renderer_->LastFrame().drawCalls, 2);
    ExpectNear(Corner(), {0, 0, 255, 255});
}

TEST_F(RendererTest, NearerSurfacesHideFartherOnesWhateverTheOrder) {
    MakeCamera();
    // The nearer quad is created first, so a renderer that simply painted in creation order would
    // end with red in the centre.
    MakeMesh(PrimitiveType::Quad, {0, 0, 2}, {0, 1, 0, 1});
    MakeMesh(PrimitiveType::Quad, {0, 0, 3}, {1, 0, 0, 1}, {4, 4, 1});
    world_.Step();
    ExpectNear(Centre(), {0, 255, 0, 255});
}

TEST_F(RendererTest, SeeThroughColoursBlendOverWhatLiesBehind) {
    MakeCamera();
    // Also created first, though it must be blended after the opaque quad behind it: half red over
    // blue gives (128, 0, 128).
    MakeMesh(PrimitiveType::Quad, {0, 0, 2}, {1, 0, 0, 0.5f});
    MakeMesh(PrimitiveType::Quad, {0, 0, 3}, {0, 0, 1, 1}, {4, 4, 1});
    world_.Step();
    ExpectNear(Centre(), {128, 0, 128, 255});
    // The frame itself has to stay opaque. Blending alpha like the colours would leave 0.5 × 0.5 +
    // 0.5 × 1 = 0.75, or 191.
    EXPECT_EQ(Centre().a, 255);
}

TEST_F(RendererTest, FacesTurnedAwayAreCulledEvenUnderAMirroringScale) {
    MakeCamera({0, 0, 0, 1});
    // Seen from inside, a cube shows only its back faces.
    auto& around = MakeMesh(PrimitiveType::Cube, {0, 0, 0}, {1, 1, 1, 1}, {4, 4, 4});
    world_.Step();
    ExpectNear(Centre(), {0, 0, 0, 255}, 0);
    Object::DestroyImmediate(&around.GetGameObject());
    // A negative scale on one axis reverses the winding of every triangle. Unless the renderer
    // allows for that, it would cull the front faces and leave the centre black or showing the
    // inside.
    MakeMesh(PrimitiveType::Cube, {0, 0, 3}, {1, 1, 1, 1}, {-1, 1, 1});
    world_.Step();
    ExpectNear(Centre(), {255, 255, 255, 255});
}

TEST_F(RendererTest, DirectionalLightsShadeByTheAngleOfIncidence) {
    MakeCamera();
    renderer_->ambientLight = {0.2f, 0.2f, 0.2f, 1};
    MakeMesh(PrimitiveType::Quad, {0, 0, 2}, {0.8f, 0.4f, 0.2f, 1});
    auto& light = world_.Add<Light>("Sun");
    light.intensity = 0.5f;
    struct Case {
        float yaw;
        float lit;  // ambient plus intensity × cosine
    } cases[] = {{0, 0.7f}, {60, 0.45f}, {180, 0.2f}};
    // The quad faces the camera, so yaw 0 lights it head-on: 0.2 + 0.5 = 0.7. At 60 degrees the
    // cosine halves the light to 0.45, and red is 0.8 × 0.45 × 255 = 92. At 180 the light comes
    // from behind and adds nothing, never less than the ambient.
    for (auto& c : cases) {
        SCOPED_TRACE(c.yaw);
        light.GetTransform().SetEulerAngles({0, c.yaw, 0});
        world_.Step();
        ExpectNear(Centre(), {static_cast<int>(std::lround(0.8f * c.lit * 255)),
                              static_cast<int>(std::lround(0.4f * c.lit * 255)),
                              static_cast<int>(std::lround(0.2f * c.lit * 255)), 255});
    }
    // A red light adds to the red channel only. Green keeps its ambient share, 0.4 × 0.2 × 255 =
    // 20.
    light.color = {1, 0, 0, 1};
    light.GetTransform().SetEulerAngles({0, 0, 0});
    world_.Step();
    ExpectNear(Centre(),
               {static_cast<int>(std::lround(0.8f * 0.7f * 255)), static_cast<int>(std::lround(0.4f * 0.2f * 255)),
                static_cast<int>(std::lround(0.2f * 0.2f * 255)), 255});
    EXPECT_EQ(renderer_->LastFrame().lights, 1);
    light.SetEnabled(false);
    world_.Step();
    EXPECT_EQ(renderer_->LastFrame().lights, 0);
}

TEST_F(RendererTest, MaterialsTintTheirMainTexture) {
    MakeCamera();
    auto& quad = MakeMesh(PrimitiveType::Quad, {0, 0, 2}, {0, 0, 1, 1});
    // With a material set, the renderer's own blue no longer counts. Yellow times (0.5, 1, 1)
    // gives (128, 255, 0).
    quad.material = std::make_shared<Material>("m");
    quad.material->SetTexture("_BaseMap", Texture2D::Solid(2, 2, {1, 1, 0, 1}));
    quad.material->color = {0.5f, 1, 1, 1};
    world_.Step();
    ExpectNear(Centre(), {128, 255, 0, 255});
    // Both textures are now set and "_MainTex" takes precedence: cyan times the same tint gives
    // (0, 255, 255).
    quad.material->SetTexture("_MainTex", Texture2D::Solid(2, 2, {0, 1, 1, 1}));
    world_.Step();
    ExpectNear(Centre(), {0, 255, 255, 255});
}

TEST_F(RendererTest, EyeVisionTintsTheWholeImageGreen) {
    auto& cam = MakeCamera({0.5f, 0.5f, 0.5f, 1});
    MakeMesh(PrimitiveType::Cube, {0, 0, 3}, {1, 0, 0, 1});
    cam.rendererIndex = Camera::kEyeVisionLook;
    world_.Step();
    // Luminance 0.5 of the grey background: (0.1, 1, 0.25) × (0.2 + 1.1 × 0.5).
    ExpectNear(Corner(), {19, 191, 48, 255});
    // Even a pure red cube comes out mostly green, as the look keeps only the brightness of the
    // scene.
    Rgba mesh = Centre();
    EXPECT_GT(mesh.g, 2 * mesh.r);
    EXPECT_GT(mesh.g, 2 * mesh.b);
    cam.rendererIndex = 7;  // unknown looks draw as the normal one
    world_.Step();
    ExpectNear(Corner(), {128, 128, 128, 255});
    ExpectNear(Centre(), {255, 0, 0, 255});
}

TEST_F(RendererTest, QualityLevelsChangeTheRenderSizeAndSamplingNotTheImage) {
    MakeCamera({0, 0, 0, 1});
    MakeMesh(PrimitiveType::Cube, {0, 0, 3}, {0.2f, 0.6f, 1, 1});
    struct Case {
        int level, renderWidth, renderHeight, samples;
    } cases[] = {{0, kW / 2, kH / 2, 0}, {1, kW, kH, 0}, {2, kW, kH, 4}, {0, kW / 2, kH / 2, 0}};
    // Level 0 comes back after level 2, so the render targets must also shrink again and drop
    // their samples. The reported width and height stay those of the window at every level.
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        QualitySettings::SetQualityLevel(c.level);
        world_.Step();
        const auto& s = renderer_->LastFrame();
        EXPECT_EQ(s.qualityLevel, c.level);
        EXPECT_EQ(s.width, kW);
        EXPECT_EQ(s.height, kH);
        EXPECT_EQ(s.renderWidth, c.renderWidth);
        EXPECT_EQ(s.renderHeight, c.renderHeight);
        EXPECT_EQ(s.samples, c.samples);
        ExpectNear(Centre(), {51, 153, 255, 255});
        ExpectNear(Corner(), {0, 0, 0, 255}, 0);
    }
}

TEST_F(RendererTest, ScreenshotsAreTheLastFrameAtWindowSize) {
    testing::TempContent dir;
    // No frame has been drawn yet, so the call has to return false and leave no file behind.
    EXPECT_FALSE(renderer_->Screenshot(dir.root() / "early.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.root() / "early.png"));
    MakeCamera({0, 0, 1, 1});
    MakeMesh(PrimitiveType::Sphere, {0, 0, 3}, {1, 1, 1, 1});
    // Together with level 0 this draws at half of 40 × 30, yet the saved image must have the full
    // window size.
    renderer_->SetViewportSize(40, 30);
    QualitySettings::SetQualityLevel(0);
    world_.Step();
    ASSERT_TRUE(renderer_->Screenshot(dir.root() / "shot.png"));
    auto shot = Texture2D::LoadPng(dir.root() / "shot.png");
    int w = 0, h = 0;
    auto frame = renderer_->ReadFrame(w, h);
    EXPECT_EQ(shot->width(), 40);
    EXPECT_EQ(shot->height(), 30);
    // PNG is lossless, so the pixels must match exactly, and in the same row order as ReadFrame.
    EXPECT_EQ(shot->pixels(), frame);
    EXPECT_EQ(shot->GetPixel(0, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(shot->GetPixel(20, 15), (Color{1, 1, 1, 1}));
    world_.runtime().GetLog().Clear();
    EXPECT_FALSE(renderer_->Screenshot(dir.root() / "no" / "such" / "dir.png"));
    // An assertion, because the first entry is read next. A failed write is reported by the return
    // value and by one log entry, not by an exception.
    ASSERT_EQ(world_.runtime().GetLog().Entries().size(), 1u);
    EXPECT_NE(world_.runtime().GetLog().Entries()[0].message.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace engine
