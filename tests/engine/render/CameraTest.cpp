/*
 * Checks how a camera turns world points into viewport and screen points, how it copes with
 * unusable settings and how the current camera is chosen. The tests place cameras in the fixture's
 * world and project points whose result follows from plain geometry. Viewport x and y are 0.5 in
 * the middle and reach 1 at the right and top edges, while z is the distance ahead of the camera.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/RenderTypes.h"
#include "engine/services/Application.h"
#include "tests/common/World.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    CameraTest() { RegisterRenderTypes(); }
    Camera& MakeCamera(Vector3 position, Vector3 euler, const std::string& name = "Cam") {
        auto& cam = world_.Add<Camera>(name);
        cam.GetTransform().SetPosition(position);
        cam.GetTransform().SetEulerAngles(euler);
        return cam;
    }
    testing::World world_;
};

TEST_F(CameraTest, APointStraightAheadProjectsToTheCentreAtItsDistance) {
    struct Case {
        Vector3 position, euler;
        float distance;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 5},      {{3, 1, -2}, {0, 90, 0}, 0.5f}, {{0, 2, 0}, {30, 200, 0}, 40},
        {{-1, 0, 4}, {-45, 10, 25}, 2}, {{0, 0, 0}, {89, 0, 0}, 999},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        auto& cam = MakeCamera(c.position, c.euler);
        // The point is built from the camera's own forward direction, so it must land in the
        // middle whatever the rotation, even with the 25 degree roll of the fourth case.
        Vector3 p = cam.WorldToViewportPoint(c.position + cam.GetTransform().Forward() * c.distance, 16.0f / 9.0f);
        EXPECT_NEAR(p.x, 0.5f, 1e-4f);
        EXPECT_NEAR(p.y, 0.5f, 1e-4f);
        // The tolerance grows with the distance, to about 1 at 999, because float error grows with
        // it too.
        EXPECT_NEAR(p.z, c.distance, 1e-3f * c.distance);
        Object::DestroyImmediate(&cam.GetGameObject());
    }
}

TEST_F(CameraTest, YawNinetyLooksAlongPlusXWithPlusZOnTheLeft) {
    auto& cam = MakeCamera({0, 0, 0}, {0, 90, 0});
    Vector3 ahead = cam.WorldToViewportPoint({10, 0, 0}, 1);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    // Looking along +X with +Y up, the camera's right is -Z, so a point at z = 2 falls into the
    // left half and one at z = -2 into the right.
    EXPECT_LT(cam.WorldToViewportPoint({10, 0, 2}, 1).x, 0.5f);
    EXPECT_GT(cam.WorldToViewportPoint({10, 0, -2}, 1).x, 0.5f);
    EXPECT_GT(cam.WorldToViewportPoint({10, 2, 0}, 1).y, 0.5f);
    // A negative z is what marks a point behind the camera.
    EXPECT_LT(cam.WorldToViewportPoint({-10, 0, 0}, 1).z, 0);
}

TEST_F(CameraTest, TheFieldOfViewIsVerticalAndTheViewEdgeIsAtItsHalfAngle) {
    auto& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.fieldOfView = 90;
    // At 45 degrees up the point sits on the top edge; sideways the aspect widens the view.
    EXPECT_NEAR(cam.WorldToViewportPoint({0, 4, 4}, 2).y, 1.0f, 1e-5f);
    // Half the view height at depth 4 is 4 * tan(45) = 4. Aspect 2 doubles that to a half width of
    // 8, so x = 8 lies exactly on the right edge.
    EXPECT_NEAR(cam.WorldToViewportPoint({8, 0, 4}, 2).x, 1.0f, 1e-5f);
}

TEST_F(CameraTest, ScreenPointsUseTheDeviceScreenWithTheOriginBottomLeft) {
    world_.runtime().Get<PlatformService>().device.SetScreenSize(800, 400);
    auto& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_FLOAT_EQ(Camera::ScreenAspect(), 2.0f);
    Vector3 s = cam.WorldToScreenPoint({0, 0, 3});
    EXPECT_NEAR(s.x, 400, 1e-3f);
    EXPECT_NEAR(s.y, 200, 1e-3f);
    // A point higher in the world gets a larger y, so screen y grows upwards from the bottom.
    EXPECT_GT(cam.WorldToScreenPoint({0, 1, 3}).y, 200);
}

TEST_F(CameraTest, BadSettingsStillGiveAFiniteProjection) {
    // The cases take the field of view to 0 and 180, where the tangent of the half angle is zero
    // or without bound, and also try a negative near plane, near beyond far, zero and negative
    // aspects, NaN and infinities.
    struct Case {
        float fov, near, far, aspect;
    } cases[] = {
        {0, 0.01f, 1000, 1},  {180, 0.01f, 1000, 1},        {60, -1, 1000, 1}, {60, 5, 1, 1}, {NAN, NAN, NAN, NAN},
        {60, 0.01f, 1000, 0}, {INFINITY, 0, -INFINITY, -2},
    };
    for (auto& c : cases) {
        auto& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
        cam.fieldOfView = c.fov;
        cam.nearClipPlane = c.near;
        cam.farClipPlane = c.far;
        glm::mat4 p = cam.projectionMatrix(c.aspect);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_TRUE(std::isfinite(p[i][j])) << c.fov << " " << c.near << " " << c.far << " " << c.aspect;
        // Finite numbers alone could still be useless, so a point straight ahead must also stay in
        // the middle.
        Vector3 v = cam.WorldToViewportPoint({0, 0, 2}, c.aspect);
        EXPECT_NEAR(v.x, 0.5f, 1e-4f);
        Object::DestroyImmediate(&cam.GetGameObject());
    }
}

TEST_F(CameraTest, CurrentIsTheEnabledActiveCameraWithTheHighestDepth) {
    EXPECT_EQ(Camera::Current(), nullptr);
    auto& low = MakeCamera({0, 0, 0}, {}, "Low");
    auto& high = MakeCamera({0, 0, 0}, {}, "High");
    auto& tie = MakeCamera({0, 0, 0}, {}, "Tie");
    low.depth = -1;
    high.depth = 3;
    tie.depth = 3;
    // High and Tie share depth 3, and High, which was created first, wins.
    EXPECT_EQ(Camera::Current(), &high);
    high.SetEnabled(false);
    EXPECT_EQ(Camera::Current(), &tie);
    // A camera drops out in either of two ways: its component is disabled, as with High, or its
    // object is inactive, as here. With Low destroyed as well, none is left.
    tie.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Current(), &low);
    Object::DestroyImmediate(&low.GetGameObject());
    EXPECT_EQ(Camera::Current(), nullptr);
}

}  // namespace
}  // namespace engine
