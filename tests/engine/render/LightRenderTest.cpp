// Point and spot lights, the spot light's shadows at each quality level and a scene's own ambient
// light: a floor seen from above and to the side, lit by one light at a time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "tests/common/World.h"
#include "tests/engine/render/GlTestContext.h"

namespace engine {
namespace {

constexpr int kW = 256, kH = 192;
constexpr float kAmbient = 0.1f;
// 0.1 × 255 is 25.5, and lround rounds halves away from zero, so a white floor under ambient light
// alone is expected to read 26.
const int kDark = static_cast<int>(std::lround(kAmbient * 255));

class LightRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body is not run, so no test meets the null
        // renderer_ or camera_.
        if (!gl_.ok()) GTEST_SKIP() << "no off-screen OpenGL 3.3 context: " << gl_.error();
        RegisterRenderTypes();
        renderer_ = &world_.runtime().Install<Renderer>(std::make_unique<Renderer>(kW, kH));
        renderer_->ambientLight = {kAmbient, kAmbient, kAmbient, 1};
        QualitySettings::SetQualityLevel(1);
        camera_ = &world_.Add<Camera>("Cam");
        // Six metres up, six back and pitched 45 degrees down, the view axis meets the floor at
        // the origin, which puts the sampled points around the middle of the frame.
        camera_->GetTransform().SetPosition({0, 6, -6});
        camera_->GetTransform().SetEulerAngles({45, 0, 0});
        auto& floor = world_.Add<MeshRenderer>("Floor");
        floor.mesh = PrimitiveType::Plane;
        floor.GetTransform().SetLocalScale({2, 1, 2});
    }
    Light& AddLight(LightType type, Vector3 at, Vector3 euler, float range, float angle = 30) {
        auto& l = world_.Add<Light>("Lamp");
        l.type = type;
        l.range = range;
        l.spotAngle = angle;
        l.GetTransform().SetPosition(at);
        l.GetTransform().SetEulerAngles(euler);
        return l;
    }
    // The frame's red channel where a floor point shows.
    int FloorPixel(Vector3 world) {
        // Projects the point with the frame's own aspect ratio, then reads the pixel from the last
        // drawn frame, so a test must call Step after each change before it samples. A point
        // behind the camera or off the frame records a failure and gives -1, but the test carries
        // on.
        Vector3 v = camera_->WorldToViewportPoint(world, static_cast<float>(kW) / kH);
        int x = static_cast<int>(v.x * kW), y = static_cast<int>(v.y * kH);
        int w = 0, h = 0;
        auto px = renderer_->ReadFrame(w, h);
        if (v.z <= 0 || px.empty() || x < 0 || x >= w || y < 0 || y >= h) {
            ADD_FAILURE() << "floor point off the frame: " << world.x << "," << world.z;
            return -1;
        }
        return px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
    }

    // Declared before world_, so the context is made first and destroyed last: the renderer held
    // by the world's runtime still has it while being torn down.
    GlTestContext gl_;
    testing::World world_;
    Renderer* renderer_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(LightRenderTest, APointLightFadesWithDistanceToNothingAtItsRange) {
    AddLight(LightType::Point, {0, 1, 0}, {0, 0, 0}, 4);
    world_.Step();
    EXPECT_EQ(renderer_->LastFrame().lights, 1);
    // The lamp hangs 1 m up, so the distances to it are 1, 1.80 and 3.16 m, all within the range
    // of 4. The lit circle on the floor ends at sqrt(16 - 1) = 3.87 m, which is why the dark
    // points start at 4.2.
    const int under = FloorPixel({0, 0, 0}), near = FloorPixel({1.5f, 0, 0}), far = FloorPixel({3, 0, 0});
    EXPECT_GT(under, 200);
    EXPECT_GT(under, near + 20);
    EXPECT_GT(near, far + 20);
    EXPECT_GT(far, kDark);
    // Beyond its range (and on every side alike) only the ambient light is left.
    for (Vector3 p : {Vector3{4.2f, 0, 0}, Vector3{-4.2f, 0, 0}, Vector3{0, 0, 4.5f}}) EXPECT_NEAR(FloorPixel(p), kDark, 2);
    EXPECT_NEAR(FloorPixel({-1.5f, 0, 0}), near, 2);
}

TEST_F(LightRenderTest, ASpotLightLightsItsConeOnly) {
    // Straight down from 3 m with a 40 degree cone: the rim meets the floor 1.09 m out.
    AddLight(LightType::Spot, {0, 3, 0}, {90, 0, 0}, 10, 40);
    world_.Step();
    const int centre = FloorPixel({0, 0, 0});
    EXPECT_GT(centre, 200);
    EXPECT_NEAR(FloorPixel({0.5f, 0, 0}), centre, 12);
    // From 3 m up, 1.4 m out is 25 degrees off the axis. The spot angle is the full cone, so the
    // limit is 20 degrees. Sampling both ways along x and z also catches a cone that leans.
    for (Vector3 p : {Vector3{1.4f, 0, 0}, Vector3{-1.4f, 0, 0}, Vector3{0, 0, 1.4f}, Vector3{0, 0, -1.4f}})
        EXPECT_NEAR(FloorPixel(p), kDark, 2);
}

TEST_F(LightRenderTest, SpotLightsCastShadowsAtTheLevelsWithShadowsAndPointLightsNone) {
    AddLight(LightType::Spot, {0, 3, 0}, {90, 0, 0}, 10, 40);
    auto& slab = world_.Add<MeshRenderer>("Slab");
    // Halfway between lamp and floor, the slab throws a shadow about twice its own size: 0.7 m out
    // stays lit and is still inside the 1.09 m rim. The camera's line to the origin passes this
    // height at z = -1.5, so the slab does not hide the point under it.
    slab.GetTransform().SetPosition({0, 1.5f, 0});
    slab.GetTransform().SetLocalScale({0.4f, 0.05f, 0.4f});
    struct Level {
        int level, mapSize;
        bool shadowed;
    } levels[] = {{0, 0, false}, {1, 256, true}, {2, 512, true}};
    for (const auto& c : levels) {
        SCOPED_TRACE(c.level);
        // The level has to be set before Step, which draws the frame that both the statistics and
        // the pixels are read from.
        QualitySettings::SetQualityLevel(c.level);
        world_.Step();
        EXPECT_EQ(renderer_->LastFrame().spotShadowMapSize, c.mapSize);
        const int under = FloorPixel({0, 0, 0}), beside = FloorPixel({0.7f, 0, 0});
        EXPECT_GT(beside, 200);
        if (c.shadowed)
            EXPECT_NEAR(under, kDark, 3);
        else
            EXPECT_NEAR(under, beside, 12);
    }
    // A point light in the same place leaves the floor under the slab lit.
    world_.Find("Lamp")->GetComponent<Light>()->type = LightType::Point;
    // The level with the largest shadow map, so the size of 0 below comes from the light's type
    // and not from the quality level.
    QualitySettings::SetQualityLevel(2);
    world_.Step();
    EXPECT_EQ(renderer_->LastFrame().spotShadowMapSize, 0);
    EXPECT_GT(FloorPixel({0, 0, 0}), kDark + 100);
}

TEST_F(LightRenderTest, AScenesRenderSettingsSetTheAmbientLight) {
    world_.Step();
    EXPECT_NEAR(FloorPixel({0, 0, 0}), kDark, 2);
    auto& settings = world_.Add<RenderSettings>("Night");
    // Only red is sampled: 0.02 × 255 is about 5. With no light in the scene, the floor shows the
    // ambient colour alone.
    settings.ambientLight = {0.02f, 0.02f, 0.05f, 1};
    world_.Step();
    EXPECT_NEAR(FloorPixel({0, 0, 0}), 5, 2);
    // Disabling the component brings back the renderer's own ambient light, so the scene's value
    // must not overwrite it for good.
    settings.SetEnabled(false);
    world_.Step();
    EXPECT_NEAR(FloorPixel({0, 0, 0}), kDark, 2);
}

TEST(LightData, TypesAreReadByNameAndAttenuationFollowsRangeAndCone) {
    EXPECT_EQ(ParseLightType("Spot"), LightType::Spot);
    EXPECT_EQ(ParseLightType("Point"), LightType::Point);
    EXPECT_EQ(ParseLightType("Directional"), LightType::Directional);
    EXPECT_EQ(ParseLightType("spot"), std::nullopt);
    testing::World world;
    auto& l = world.Add<Light>("Torch");
    l.type = LightType::Spot;
    l.range = 10;
    l.spotAngle = 40;
    l.GetTransform().SetEulerAngles({90, 0, 0});  // pointing down
    struct Case {
        Vector3 at;
        float lo, hi;
    } cases[] = {
        {{0, -1, 0}, 0.98f, 1.0f},    // close, on the axis
        {{0, -10, 0}, 0.0f, 0.0f},    // at the range
        {{0, -20, 0}, 0.0f, 0.0f},    // beyond it
        {{0, 1, 0}, 0.0f, 0.0f},      // behind the light
        {{1, -1, 0}, 0.0f, 0.0f},     // 45 degrees off the axis, outside the cone
        {{0.1f, -1, 0}, 0.9f, 1.0f},  // well inside the cone
    };
    // Needs no graphics context, as the attenuation is computed from the light's fields and
    // transform. Cases with both bounds at 0 demand an exact zero, not merely a dim value.
    for (const auto& c : cases) {
        const float a = l.AttenuationAt(c.at);
        EXPECT_GE(a, c.lo) << c.at.x << "," << c.at.y;
        EXPECT_LE(a, c.hi) << c.at.x << "," << c.at.y;
    }
    // Range 10 and the 40 degree cone are still set, yet a directional light ignores both: full
    // strength at 100 m.
    l.type = LightType::Directional;
    EXPECT_EQ(l.AttenuationAt({0, -100, 0}), 1.0f);
}

}  // namespace
}  // namespace engine
