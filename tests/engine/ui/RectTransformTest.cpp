/*
 * Checks how controls get their screen rectangles from anchors, pivot, anchored position and size,
 * and how that layout reacts to later changes. A parameterised test runs a table of single
 * controls through one canvas each, while the fixture tests cover nesting, resizing, recompute
 * counts, moves made through the Transform, and pointer hits on turned or scaled controls. They
 * follow one pattern: build controls with the shared fixture, change fields or the screen size,
 * step the world so that layout runs, then read the result. Rectangles are in screen pixels with y
 * growing upwards, and their x and y are the lower-left corner.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

struct RectTransformTest : testing::UiFixture {};

struct LayoutCase {
    const char* what;
    Vector2 screen;
    Canvas::ScaleMode mode;
    Vector2 reference;
    // Used by the rows that scale with the screen: 0 takes the width ratio, 1 the height ratio. On
    // 1280x1024 against 1920x1080 these are 0.667 and 0.948, so the two taller-screen rows would
    // fail if the ends were swapped.
    float match;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // screen pixels
};

// Size is added to the span between the anchors, so it is the whole size when they coincide and an
// inset when negative. "Stretched with insets" gives 1280 - 40 = 1240 by 720 - 20 = 700, centred
// at (20, 10). In the top-right row the pivot lands at (1270, 700), and taking off the full size
// gives (1170, 650). With a reference resolution the lengths are canvas units: 1280 / 1920 = 2/3
// turns position (30, 60) into (20, 40) and 300 wide into 200.
const LayoutCase kCases[] = {
    {"centred, pixel scale", {1280, 720}, Canvas::ScaleMode::ConstantPixelSize, {0, 0}, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
    {"bottom-left corner", {1280, 720}, Canvas::ScaleMode::ConstantPixelSize, {0, 0}, 0, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
    {"top-right corner, pivot there", {1280, 720}, Canvas::ScaleMode::ConstantPixelSize, {0, 0}, 0, {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {1170, 650, 100, 50}},
    {"stretched with insets", {1280, 720}, Canvas::ScaleMode::ConstantPixelSize, {0, 0}, 0, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1240, 700}},
    {"top bar", {1280, 720}, Canvas::ScaleMode::ConstantPixelSize, {0, 0}, 0, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 620, 1280, 100}},
    {"pivot at the top-left", {1280, 720}, Canvas::ScaleMode::ConstantPixelSize, {0, 0}, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100}, {640, 260, 200, 100}},
    {"reference 1920x1080 on 1280x720", {1280, 720}, Canvas::ScaleMode::ScaleWithScreenSize, {1920, 1080}, 0.5f, {0, 0}, {0, 0}, {0, 0}, {30, 60}, {300, 150}, {20, 40, 200, 100}},
    {"match width on a taller screen", {1280, 1024}, Canvas::ScaleMode::ScaleWithScreenSize, {1920, 1080}, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 150}, {540, 462, 200, 100}},
    {"match height on a taller screen", {1280, 1024}, Canvas::ScaleMode::ScaleWithScreenSize, {1920, 1080}, 1, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1080, 540}, {0, 0, 1024, 512}},
    {"right half, stretched, reference scale", {1280, 720}, Canvas::ScaleMode::ScaleWithScreenSize, {1920, 1080}, 0.5f, {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {640, 0, 640, 720}},
};

// Names the case in test listings instead of its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

struct RectLayout : testing::UiFixture, ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, GivesTheScreenRectangle) {
    const LayoutCase& c = GetParam();
    input.SetScreenSize(c.screen);
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.scaleMode = c.mode;
    canvas.referenceResolution = c.reference;
    canvas.matchWidthOrHeight = c.match;
    GameObject& go = MakeControl("Control", canvas, c.position, c.size);
    auto& rt = *RectTransform::Find(go);
    // The fixture helper sets only position and size, so the anchors and pivot are written here,
    // before the step that lays the control out.
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    world.Step();
    const Rect r = rt.screenRect();
    // Scales such as 2/3 and 1024/1080 have no exact float value, hence a tolerance instead of
    // equality.
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayout, ::testing::ValuesIn(kCases));

// The panel is the canvas less 80 each way: (40, 40) and 1200x640, so its top is at 680. The
// corner control hangs from its top-left, giving y = 680 - 40 = 640. At 1000x500 the panel is
// 920x420 with its top at 460, and the corner moves to y = 420.
TEST_F(RectTransformTest, NestedRectanglesFollowTheParentAndTheScreen) {
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& panel = MakeControl("Panel", canvas, {0, 0}, {-80, -80});
    RectTransform::Find(panel)->anchorMin = {0, 0};
    RectTransform::Find(panel)->anchorMax = {1, 1};
    GameObject& corner = MakeControl("Corner", *RectTransform::Find(panel), {0, 0}, {100, 40});
    auto& c = *RectTransform::Find(corner);
    c.anchorMin = c.anchorMax = c.pivot = {0, 1};
    world.Step();
    EXPECT_EQ(c.screenRect(), (Rect{40, 640, 100, 40}));
    // A resize moves the nested control without anything else changing.
    input.SetScreenSize({1000, 500});
    world.Step();
    EXPECT_EQ(c.screenRect(), (Rect{40, 420, 100, 40}));
    EXPECT_EQ(RectTransform::Find(panel)->screenRect(), (Rect{40, 40, 920, 420}));
}

TEST_F(RectTransformTest, LayoutRecomputesOnlyWhatChanged) {
    Canvas& canvas = MakeCanvas("Canvas");
    for (int i = 0; i < 10; ++i) MakeControl("C" + std::to_string(i), canvas, {float(i * 10), 0}, {10, 10});
    world.Step();
    EXPECT_EQ(ui.LastStats().recomputed, 10);
    world.Step();
    EXPECT_EQ(ui.LastStats().recomputed, 0) << "nothing changed";
    RectTransform::Find(*world.Find("C3"))->sizeDelta = {20, 20};
    world.Step();
    EXPECT_EQ(ui.LastStats().recomputed, 1);
    // The element count still covers all ten controls when only one is recomputed; the canvas
    // itself is not counted.
    EXPECT_EQ(ui.LastStats().elements, 10);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheControl) {
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& go = MakeControl("Panel", canvas, {0, 0}, {100, 100});
    world.Step();
    // World positions of controls are screen pixels: the canvas sits at the screen's centre.
    EXPECT_NEAR(go.GetTransform().Position().x, 640, 1e-3);
    // The pivot is the middle of a 100-wide control, so x = 300 puts the left edge at 250, and the
    // offset from the canvas centre is 300 - 640 = -340.
    go.GetTransform().SetPosition({300, 360, 0});
    world.Step();
    auto& rt = *RectTransform::Find(go);
    EXPECT_NEAR(rt.screenRect().x, 250, 1e-3);
    EXPECT_NEAR(rt.anchoredPosition.x, -340, 1e-3) << "the offset is kept as the anchored position";
    // And a later change of the anchored position wins over the old Transform value.
    rt.anchoredPosition = {0, 0};
    world.Step();
    EXPECT_NEAR(go.GetTransform().Position().x, 640, 1e-3);
}

// The bar covers 540 to 740 across and 340 to 380 up. Turned by 90 degrees about its centre it
// covers 620 to 660 and 260 to 460, so the two probe points, 90 pixels right of and above the
// centre, swap results.
TEST_F(RectTransformTest, RotatedAndScaledControlsTakePointersWhereTheyAreDrawn) {
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& bar = MakeControl("Bar", canvas, {0, 0}, {200, 40});
    bar.AddComponent<Image>();
    world.Step();
    auto& rt = *RectTransform::Find(bar);
    EXPECT_TRUE(rt.ContainsScreenPoint({640 + 90, 360}));
    EXPECT_FALSE(rt.ContainsScreenPoint({640, 360 + 90}));
    bar.GetTransform().SetLocalEulerAngles({0, 0, 90});
    world.Step();
    EXPECT_FALSE(rt.ContainsScreenPoint({640 + 90, 360}));
    EXPECT_TRUE(rt.ContainsScreenPoint({640, 360 + 90}));
    // With no extent in x and y even the centre point must miss.
    bar.GetTransform().SetLocalScale({0, 0, 1});
    world.Step();
    EXPECT_FALSE(rt.ContainsScreenPoint({640, 360})) << "scaled to nothing";
}

}  // namespace
}  // namespace engine
