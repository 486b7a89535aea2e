// The main light's shadows at each quality level: a slab above a floor, lit from high up, seen
// from the side and above.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "tests/common/World.h"
#include "tests/engine/render/GlTestContext.h"

namespace engine {
namespace {

constexpr int kW = 256, kH = 192;
// The two sum to 1, so a surface facing the light squarely reaches 255 without clipping, while a
// shadowed one keeps the ambient part alone: 0.2 * 255 = 51.
constexpr float kAmbient = 0.2f, kIntensity = 0.8f;
constexpr float kSlabHeight = 1.5f;

class ShadowRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip ends SetUp and the test body does not run, so the pointers below stay null
        // without being used.
        if (!gl_.ok())
            GTEST_SKIP() << "no off-screen OpenGL 3.3 context: " << gl_.error();
        RegisterRenderTypes();
        renderer_ = &world_.runtime().Install<Renderer>(std::make_unique<Renderer>(kW, kH));
        renderer_->ambientLight = {kAmbient, kAmbient, kAmbient, 1};
        camera_ = &world_.Add<Camera>("Cam");
        // Six up and eight back give a downward angle of atan(6 / 8) = 36.87 degrees, which
        // centres the view on the floor's origin.
        camera_->GetTransform().SetPosition({0, 6, -8});
        camera_->GetTransform().SetEulerAngles({36.87f, 0, 0});
        auto& floor = world_.Add<MeshRenderer>("Floor");
        floor.mesh = PrimitiveType::Plane;
        floor.GetTransform().SetLocalScale({2, 1, 2});
        slab_ = &world_.Add<MeshRenderer>("Slab");
        slab_->mesh = PrimitiveType::Cube;
        slab_->GetTransform().SetPosition({0, kSlabHeight, 0});
        slab_->GetTransform().SetLocalScale({2, 0.5f, 2});
        light_ = &world_.Add<Light>("Sun");
        light_->intensity = kIntensity;
    }

    // The frame's red channel where a floor point shows.
    int FloorPixel(Vector3 world) {
        // The aspect ratio has to match the frame's, or the point lands on another column. The
        // pixel holds whatever was drawn there, so the point must not be hidden behind the slab.
        Vector3 v = camera_->WorldToViewportPoint(world, static_cast<float>(kW) / kH);
        EXPECT_GT(v.z, 0);
        int x = static_cast<int>(v.x * kW), y = static_cast<int>(v.y * kH);
        EXPECT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << world.x << "," << world.z;
        int w = 0, h = 0;
        auto px = renderer_->ReadFrame(w, h);
        if (px.empty() || x < 0 || x >= w || y < 0 || y >= h)
            return -1;
        // Four bytes a pixel, red first: x = 128, y = 96 gives (96 * 256 + 128) * 4 = 98816.
        return px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
    }
    // Where the light through the slab's centre meets the floor.
    Vector3 ShadowCentre() const {
        Vector3 d = light_->direction();
        // For a light shining down d.y is negative and the factor positive: 1.5 / 0.966 = 1.55 at
        // a pitch of 75. A horizontal light would divide by zero. The ray passes through the
        // slab's position from SetUp, not its current one, so a test that moves the slab must put
        // it back first.
        Vector3 p = Vector3{0, kSlabHeight, 0} + d * (-kSlabHeight / d.y);
        return {p.x, 0, p.z};
    }

    // Members are destroyed in reverse order, so the context, declared first, outlives the world
    // and the renderer installed in it.
    GlTestContext gl_;
    testing::World world_;
    Renderer* renderer_ = nullptr;
    Camera* camera_ = nullptr;
    Light* light_ = nullptr;
    MeshRenderer* slab_ = nullptr;
};

TEST_F(ShadowRenderTest, OnlyLevelsWithShadowsDarkenTheFloorUnderTheSlab) {
    struct Case {
        float pitch;  // of the light, degrees below the horizon
    } lights[] = {{75}, {50}};
    for (const auto& l : lights) {
        light_->GetTransform().SetEulerAngles({l.pitch, 210, 0});
        // The floor's normal points up, so the cosine of its angle to the light is the sine of the
        // pitch. A pitch of 75 gives lit = (0.2 + 0.8 * 0.966) * 255 = 248, and 50 gives 207.
        const float cosine = std::sin(l.pitch * 3.14159265f / 180);
        const int lit = static_cast<int>(std::lround((kAmbient + kIntensity * cosine) * 255));
        const int dark = static_cast<int>(std::lround(kAmbient * 255));
        const Vector3 under = ShadowCentre(), open{3.5f, 0, -4};
        struct Level {
            int level, mapSize;
            bool shadowed;
        } levels[] = {{0, 0, false}, {1, 1024, true}, {2, 2048, true}};
        for (const auto& c : levels) {
            SCOPED_TRACE(::testing::Message() << "pitch " << l.pitch << " level " << c.level);
            // The level is static state outside the world, so each test sets its own before the
            // Step whose frame it reads.
            QualitySettings::SetQualityLevel(c.level);
            world_.Step();
            EXPECT_EQ(renderer_->LastFrame().shadowMapSize, c.mapSize);
            // The open floor is lit alike at every level: the floor does not shadow itself.
            EXPECT_NEAR(FloorPixel(open), lit, 3);
            EXPECT_NEAR(FloorPixel(under), c.shadowed ? dark : lit, 3);
            // Just beside the shadow the floor is lit again.
            EXPECT_NEAR(FloorPixel(under + Vector3{2.2f, 0, 0}), lit, 3);
        }
    }
}

TEST_F(ShadowRenderTest, TheHighLevelSoftensTheShadowEdgeAndTheMediumOneDoesNot) {
    light_->GetTransform().SetEulerAngles({75, 210, 0});
    const int lit = static_cast<int>(std::lround((kAmbient + kIntensity * std::sin(75 * 3.14159265f / 180)) * 255));
    const int dark = static_cast<int>(std::lround(kAmbient * 255));
    // Across the shadow's side edge, on the floor, one pixel after another.
    const Vector3 centre = ShadowCentre();
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        QualitySettings::SetQualityLevel(level);
        world_.Step();
        int between = 0, shadowed = 0;
        for (float x = 0.4f; x < 1.6f; x += 0.01f) {
            int v = FloorPixel(centre + Vector3{x, 0, 0});
            // With dark at 51 and lit at 248, samples of 48 to 54 count as shadowed, 245 to 251
            // are passed over, and the rest count as between.
            if (std::abs(v - dark) <= 3)
                ++shadowed;
            else if (std::abs(v - lit) > 3)
                ++between;
        }
        // Without this, a sweep that missed the shadow would also find nothing between and pass at
        // level 1.
        EXPECT_GT(shadowed, 0);
        if (level == 1)
            EXPECT_EQ(between, 0);
        else
            EXPECT_GT(between, 0);
    }
}

// The map is drawn again only when something it shows changed: a caster, the light, the map's
// size or the region around the camera; a kept map gives the same image as a fresh one.
TEST_F(ShadowRenderTest, TheShadowMapIsRedrawnOnlyWhenACasterTheLightOrTheRegionChanged) {
    light_->GetTransform().SetEulerAngles({75, 210, 0});
    QualitySettings::SetQualityLevel(1);
    world_.Step();
    ASSERT_TRUE(renderer_->LastFrame().shadowMapRedrawn);
    const int dark = static_cast<int>(std::lround(kAmbient * 255));
    // The rows share one scene and run in order, each starting from what the earlier ones left:
    // showing the slab is a change only because the row before hid it.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool redrawn;
    } steps[] = {
        {"nothing", [] {}, false},
        {"the camera turned", [&] { camera_->GetTransform().SetEulerAngles({40, 2, 0}); }, false},
        {"the camera moved a little", [&] { camera_->GetTransform().SetPosition({0.1f, 6, -8}); }, false},
        {"a caster moved", [&] { slab_->GetTransform().SetPosition({0.5f, kSlabHeight, 0}); }, true},
        {"nothing after that", [] {}, false},
        {"a caster hidden", [&] { slab_->SetEnabled(false); }, true},
        {"a caster shown", [&] { slab_->SetEnabled(true); }, true},
        {"the light turned", [&] { light_->GetTransform().SetEulerAngles({70, 210, 0}); }, true},
        {"the camera moved far", [&] { camera_->GetTransform().SetPosition({6, 6, -8}); }, true},
        {"another map size", [] { QualitySettings::SetQualityLevel(2); }, true},
    };
    for (const auto& s : steps) {
        s.change();
        world_.Step();
        EXPECT_EQ(renderer_->LastFrame().shadowMapRedrawn, s.redrawn) << s.what;
    }
    // ShadowCentre assumes the slab's first position, so the poses go back to their starting
    // values; the quality level stays at 2.
    camera_->GetTransform().SetPosition({0, 6, -8});
    camera_->GetTransform().SetEulerAngles({36.87f, 0, 0});
    slab_->GetTransform().SetPosition({0, kSlabHeight, 0});
    light_->GetTransform().SetEulerAngles({75, 210, 0});
    // The first step redraws the map for the restored poses. The second changes nothing, so its
    // frame is the one drawn from a kept map.
    world_.Step();
    world_.Step();
    ASSERT_FALSE(renderer_->LastFrame().shadowMapRedrawn);
    EXPECT_NEAR(FloorPixel(ShadowCentre()), dark, 3) << "the kept map still shadows the floor";
}

TEST_F(ShadowRenderTest, SeeThroughMeshesCastNoShadow) {
    light_->GetTransform().SetEulerAngles({75, 210, 0});
    QualitySettings::SetQualityLevel(1);
    // Only the alpha changes; the slab stays enabled and in place, so a lit floor below it means
    // that it was left out as a caster.
    slab_->color = {1, 1, 1, 0.5f};
    world_.Step();
    const int lit = static_cast<int>(std::lround((kAmbient + kIntensity * std::sin(75 * 3.14159265f / 180)) * 255));
    EXPECT_NEAR(FloorPixel(ShadowCentre()), lit, 3);
}

}  // namespace
}  // namespace engine
