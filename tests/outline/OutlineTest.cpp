#include "engine/render/Outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "tests/common/World.h"
#include "tests/engine/render/GlTestContext.h"

namespace engine {
namespace {

constexpr int kW = 160, kH = 120;

// A red cube 4 m ahead, hidden completely behind a grey wall 2 m ahead, seen on a blue background.
class OutlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl_.ok()) GTEST_SKIP() << "no off-screen OpenGL 3.3 context: " << gl_.error();
        RegisterRenderTypes();
        RegisterOutlineTypes();
        renderer_ = &world_.runtime().Install<Renderer>(std::make_unique<Renderer>(kW, kH));
        QualitySettings::SetQualityLevel(1);  // full size, no multisampling: sharp edges
        renderer_->ambientLight = {1, 1, 1, 1};
        world_.Add<Camera>("Cam").backgroundColor = {0, 0, 1, 1};
        cube_ = &world_.Add<MeshRenderer>("Loot");
        cube_->color = {1, 0, 0, 1};
        cube_->GetTransform().SetPosition({0, 0, 4});
        auto& wall = world_.Add<MeshRenderer>("Wall");
        wall.color = {0.5f, 0.5f, 0.5f, 1};
        wall.GetTransform().SetPosition({0, 0, 2});
        wall.GetTransform().SetLocalScale({1.5f, 1.5f, 0.1f});
        outline_ = &cube_->GetGameObject().AddComponent<Outline>();
        outline_->OutlineColor = {1.0f, 0.92156863f, 0.015686275f, 1.0f};
        outline_->OutlineWidth = 4;
    }
    // Yellow pixels along the middle row, and where the first one is.
    int YellowInMiddleRow(int* first = nullptr) {
        world_.Step();
        int w = 0, h = 0;
        auto px = renderer_->ReadFrame(w, h);
        int count = 0;
        if (first) *first = -1;
        for (int x = 0; x < w; ++x) {
            const auto* p = px.data() + (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
            if (p[0] > 230 && p[1] > 210 && p[2] < 30) {
                if (first && *first < 0) *first = x;
                ++count;
            }
        }
        return count;
    }

    GlTestContext gl_;
    testing::World world_;
    Renderer* renderer_ = nullptr;
    MeshRenderer* cube_ = nullptr;
    Outline* outline_ = nullptr;
};

TEST_F(OutlineTest, BandOfTheWidthAroundTheSilhouetteShowsThroughTheWall) {
    int first = -1;
    const int yellow = YellowInMiddleRow(&first);
    // The cube spans about 17 px of the row; the band is 4 px on each side of it.
    EXPECT_GE(yellow, 7);
    EXPECT_LE(yellow, 10);
    EXPECT_NEAR(first, 61, 3) << "the band begins 4 px left of the cube, whose edge is about 15 px left of the centre";
    EXPECT_EQ(renderer_->LastFrame().outlines, 1);
}

TEST_F(OutlineTest, WidthAndEnabledDecideWhatIsDrawn) {
    const struct {
        float width;
        bool enabled;
        int minYellow, maxYellow;
    } cases[] = {{4, false, 0, 0}, {0, true, 0, 0}, {-3, true, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), true, 0, 0},
                 {1, true, 1, 3}, {8, true, 15, 18}, {50, true, 19, 22}};
    for (const auto& c : cases) {
        outline_->OutlineWidth = c.width;
        outline_->SetEnabled(c.enabled);
        const int yellow = YellowInMiddleRow();
        EXPECT_GE(yellow, c.minYellow) << c.width << " " << c.enabled;
        EXPECT_LE(yellow, c.maxYellow) << c.width << " " << c.enabled;
    }
}

TEST_F(OutlineTest, EachOutlinedObjectGetsItsOwnBandAndNothingElse) {
    // A second cube to the right, outlined in the same colour; then the first one moves away.
    auto& other = world_.Add<MeshRenderer>("Other");
    other.color = {1, 0, 0, 1};
    other.GetTransform().SetPosition({2.2f, 0, 5});
    auto& o = other.GetGameObject().AddComponent<Outline>();
    o.OutlineColor = outline_->OutlineColor;
    o.OutlineWidth = 4;
    EXPECT_GE(YellowInMiddleRow(), 14);
    EXPECT_LE(YellowInMiddleRow(), 20);
    EXPECT_EQ(renderer_->LastFrame().outlines, 2);
    // The first cube leaves the row: no band of it may stay behind.
    cube_->GetTransform().SetPosition({0, 3, 4});
    const int yellow = YellowInMiddleRow();
    EXPECT_GE(yellow, 7);
    EXPECT_LE(yellow, 10);
    // Off the screen entirely: nothing drawn for it.
    cube_->GetTransform().SetPosition({0, 0, -4});
    YellowInMiddleRow();
    EXPECT_EQ(renderer_->LastFrame().outlines, 1);
}

TEST_F(OutlineTest, DrawnWidthRoundsAndClamps) {
    const struct {
        float width;
        int drawn;
    } cases[] = {{4, 4}, {3.6f, 4}, {0.4f, 0}, {-1, 0}, {11, 10}, {std::numeric_limits<float>::infinity(), 0}};
    for (const auto& c : cases) {
        outline_->OutlineWidth = c.width;
        EXPECT_EQ(outline_->DrawnWidth(), c.drawn) << c.width;
    }
}

}  // namespace
}  // namespace engine
