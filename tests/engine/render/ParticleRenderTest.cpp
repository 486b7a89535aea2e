// Particle systems on screen: the renderer draws the live particles of playing systems where the
// systems put them, and nothing for stopped or inactive ones.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "tests/common/World.h"
#include "tests/engine/render/GlTestContext.h"

namespace engine {
namespace {

// Even sizes put the centre pixel read by Centre() at (32, 24), just past the exact middle of the
// frame.
constexpr int kW = 64, kH = 48;

// Holds ints rather than bytes so that -1 can stand for an empty frame, a value no real pixel
// matches.
struct Rgb {
    int r, g, b;
};

// Where the particles are, without drawing: the layout the renderer shows.
TEST(ParticleLayoutTest, ParticlesLeaveAlongTheForwardAxisWithinTheConeAndFall) {
    testing::World world;
    auto& ps = world.Add<ParticleSystem>("Jet");
    ps.rateOverTime = 50;
    ps.lifetime = 1;
    ps.startSpeed = 2;
    ps.shapeAngle = 10;
    ps.startSize = 0.2f;
    ps.startColor = {0.2f, 0.4f, 1, 0.7f};
    const Vector3 origin{1, 2, 3};
    ps.GetTransform().SetPosition(origin);
    ps.GetTransform().SetEulerAngles({0, 90, 0});  // forward is +X
    std::vector<ParticleSystem::Particle> out;
    ps.CollectParticles(out);
    EXPECT_TRUE(out.empty()) << "never played";

    ps.Play();
    // Longer than one lifetime, so births and deaths balance: 50 a second living 1 s leaves about
    // 50 alive, the oldest close to 2 units out.
    world.Advance(1.5);
    ps.CollectParticles(out);
    ASSERT_GT(out.size(), 20u);
    EXPECT_LE(out.size(), static_cast<std::size_t>(ps.particleCount()));
    float nearest = 1e9f, farthest = 0;
    for (const auto& p : out) {
        const Vector3 d = p.position - origin;
        const float len = glm::length(d);
        // Speed 2 for at most 1 s of life bounds the distance at 2.
        EXPECT_LE(len, 2.0f + 1e-3f);
        // A particle just born sits on the emitter and has no direction, so dividing by its length
        // is avoided. For the others d.x / len is the cosine of the angle to +X, which must be at
        // least cos(10°), about 0.985.
        if (len > 1e-3f) {
            EXPECT_GE(d.x / len, std::cos(glm::radians(10.0f)) - 1e-4f) << "outside the cone";
        }
        nearest = std::min(nearest, len);
        farthest = std::max(farthest, len);
        EXPECT_FLOAT_EQ(p.size, 0.2f);
        EXPECT_EQ(p.color, (Color{0.2f, 0.4f, 1, 0.7f}));
    }
    // A birth every 0.02 s at speed 2 puts the newest within about 0.04 units.
    EXPECT_LT(nearest, 0.2f) << "new particles start at the emitter";
    EXPECT_GT(farthest, 1.2f) << "old particles have travelled";

    // A straight jet under full gravity drops by g t^2 / 2 over the time it took to get there.
    out.clear();
    // No time passes between this change and the next collection: particles already alive must
    // take the new angle and gravity at once, so their places follow from current settings and
    // age.
    ps.shapeAngle = 0;
    ps.gravityModifier = 1;
    ps.CollectParticles(out);
    ASSERT_FALSE(out.empty());
    for (const auto& p : out) {
        // The jet keeps its speed of 2 along X, so the distance gives back the age. One unit out
        // means t = 0.5 and a drop of about 1.23.
        const float t = (p.position.x - origin.x) / 2.0f;
        EXPECT_NEAR(p.position.y, origin.y - 0.5f * 9.81f * t * t, 1e-3f);
        EXPECT_NEAR(p.position.z, origin.z, 1e-4f);
    }

    // Once stopped, nothing new is emitted and what was emitted dies within a lifetime.
    ps.Stop();
    // Half a lifetime after the stop, particles born in the last half second of play are still
    // alive. The further 0.6 s makes 1.1 s, past the lifetime of every one.
    world.Advance(0.5);
    out.clear();
    ps.CollectParticles(out);
    EXPECT_FALSE(out.empty());
    world.Advance(0.6);
    out.clear();
    ps.CollectParticles(out);
    EXPECT_TRUE(out.empty());
}

class ParticleRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp and keeps the test body from running, so the null renderer_
        // and camera_ are not used.
        if (!gl_.ok())
            GTEST_SKIP() << "no off-screen OpenGL 3.3 context: " << gl_.error();
        RegisterRenderTypes();
        renderer_ = &world_.runtime().Install<Renderer>(std::make_unique<Renderer>(kW, kH));
        // Level 1 renders at full size without multisampling, so a pixel is not averaged with its
        // neighbours.
        QualitySettings::SetQualityLevel(1);
        // White ambient light lets the wall show its own colour without any lamp.
        renderer_->ambientLight = {1, 1, 1, 1};
        camera_ = &world_.Add<Camera>("Cam");
        camera_->backgroundColor = {0, 0, 1, 1};
    }

    // A still cloud of particles two metres ahead of the camera, covering the centre.
    ParticleSystem& MakeCloud(Color color, float rate = 60, float lifetime = 1) {
        // The system is handed back without being started; a test calls Play() when it wants
        // particles.
        auto& ps = world_.Add<ParticleSystem>("Cloud");
        ps.rateOverTime = rate;
        ps.lifetime = lifetime;
        ps.startSpeed = 0;
        ps.shapeAngle = 0;
        ps.startSize = 0.6f;
        ps.startColor = color;
        ps.GetTransform().SetPosition({0, 0, 2});
        return ps;
    }
    Rgb Centre() {
        int w = 0, h = 0;
        auto px = renderer_->ReadFrame(w, h);
        if (px.empty())
            return {-1, -1, -1};
        // Rows of four-byte pixels: (24 * 64 + 32) * 4 = 6272 is where the centre starts.
        const auto* p = px.data() + (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(w / 2)) * 4;
        return {p[0], p[1], p[2]};
    }
    static void ExpectNear(Rgb got, Rgb want, int tolerance = 3) {
        EXPECT_NEAR(got.r, want.r, tolerance);
        EXPECT_NEAR(got.g, want.g, tolerance);
        EXPECT_NEAR(got.b, want.b, tolerance);
    }

    // Declared before world_ because members are destroyed in reverse order: the context is still
    // there while the world goes.
    GlTestContext gl_;
    testing::World world_;
    Renderer* renderer_ = nullptr;
    Camera* camera_ = nullptr;
};

TEST_F(ParticleRenderTest, APlayingSystemDrawsInItsColourAndAStoppedOneDoesNot) {
    auto& ps = MakeCloud({1, 0, 0, 1});
    world_.Advance(1);
    ExpectNear(Centre(), {0, 0, 255});
    EXPECT_EQ(renderer_->LastFrame().particles, 0);

    ps.Play();
    world_.Advance(1);
    ExpectNear(Centre(), {255, 0, 0});
    // Sixty a second for one second gives about 60 alive; 20 is a loose floor, and particleCount()
    // is the ceiling.
    EXPECT_GT(renderer_->LastFrame().particles, 20);
    EXPECT_LE(renderer_->LastFrame().particles, ps.particleCount());

    ps.Stop();
    // Longer than the lifetime of 1 s, so the last particle born before the stop is gone too.
    world_.Advance(1.2);
    ExpectNear(Centre(), {0, 0, 255});
    EXPECT_EQ(renderer_->LastFrame().particles, 0);
}

TEST_F(ParticleRenderTest, ParticlesBlendHideBehindTheSceneTakeTheLookAndSkipInactiveObjects) {
    struct Case {
        const char* name;
        Color color;
        float rate;
        bool wallInFront;
        bool inactive;
        bool eyeVision;
        Rgb want;
    };
    const Case cases[] = {
        // Two a second living one second: one particle at a time, half over the blue background.
        {"half transparent", {1, 0, 0, 0.5f}, 2, false, false, false, {128, 0, 128}},
        {"behind a wall", {1, 0, 0, 1}, 60, true, false, false, {0, 255, 0}},
        {"inactive object", {1, 0, 0, 1}, 60, false, true, false, {0, 0, 255}},
        // Red through the green luminance-only look: 0.2 + 1.1 * 0.299 times (0.1, 1, 0.25).
        {"eye vision", {1, 0, 0, 1}, 60, false, false, true, {13, 135, 34}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in each round because the cases share one camera, and an earlier look would
        // otherwise carry over.
        camera_->rendererIndex = c.eyeVision ? Camera::kEyeVisionLook : 0;
        auto& ps = MakeCloud(c.color, c.rate);
        ps.Play();
        MeshRenderer* wall = nullptr;
        if (c.wallInFront) {
            wall = &world_.Add<MeshRenderer>("Wall");
            wall->mesh = PrimitiveType::Cube;
            wall->color = {0, 1, 0, 1};
            // The cloud is at z = 2, so a wall at 1.2 stands between it and the camera.
            wall->GetTransform().SetPosition({0, 0, 1.2f});
            wall->GetTransform().SetLocalScale({0.5f, 0.5f, 0.1f});
        }
        world_.Advance(1.5);
        // Switched off only after particles exist, so the empty picture comes from the inactive
        // object and not from a lack of births. The extra step draws the new state.
        if (c.inactive) {
            ps.GetGameObject().SetActive(false);
            world_.Step();
        }
        // The wanted colour holds for exactly one layer: a second half-red one would give about
        // (191, 0, 64).
        if (c.rate == 2) {
            EXPECT_EQ(renderer_->LastFrame().particles, 1);
        }
        ExpectNear(Centre(), c.want);
        // Removed at once so that this cloud and wall cannot cover the centre in the next case.
        Object::DestroyImmediate(&ps.GetGameObject());
        if (wall)
            Object::DestroyImmediate(&wall->GetGameObject());
    }
}

}  // namespace
}  // namespace engine
