/*
 * Checks how a control's anchors, pivot, position and size become a rectangle on the screen, and
 * when the layout does that work again. The tests use the world, input and ui of UiFixture: they
 * build a canvas and controls, change fields directly, then call world.Step, which runs the
 * layout, and only afterwards read screenRect or the statistics. Fields and transforms feed each
 * other, since a moved transform is written back as an anchored position. Screen coordinates start
 * at the bottom-left with y upwards.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

struct RectTransformTest : testing::UiFixture {};

// One row of the layout table: a screen and canvas scale, a single control directly on the canvas,
// and the rectangle it must get.
struct LayoutCase {
    const char* what;
    Vector2 screen;
    Canvas::ScaleMode mode;
    Vector2 reference;
    // Weighs width against height when the canvas scales with the screen: 0 takes the scale from
    // the width, 1 from the height.
    float match;
    // Anchors and pivot are fractions, of the parent and of the control itself. Position and size
    // are in canvas units; the size is added to the span between the anchors, so it may be
    // negative for a stretched control.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // screen pixels
};

// Traced by hand: the centred case starts at 640 - 50 = 590 and 360 - 25 = 335. The insets case
// spans the screen less 40 and 20, giving 1240 x 700 from (20, 10). On a 1920 x 1080 reference,
// 1280 pixels make a scale of 2/3, so position (30, 60) and size (300, 150) become (20, 40) and
// (200, 100). Matching height gives 1024 / 1080, which turns 1080 x 540 into 1024 x 512.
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

// A fixture of its own, because a TEST_P suite needs the parameter interface beside UiFixture.
struct RectLayout : testing::UiFixture, ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, GivesTheScreenRectangle) {
    const LayoutCase& c = GetParam();
    input.SetScreenSize(c.screen);
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.scaleMode = c.mode;
    canvas.referenceResolution = c.reference;
    canvas.matchWidthOrHeight = c.match;
    GameObject& go = MakeControl("Control", canvas, c.position, c.size);
    // Anchors and pivot are set after the control exists; nothing is read until the step below has
    // laid it out with all of them.
    auto& rt = *RectTransform::Find(go);
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    world.Step();
    const Rect r = rt.screenRect();
    // The scales are fractions such as 2/3, so the pixels are compared with a tolerance and not
    // exactly.
    EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayout, ::testing::ValuesIn(kCases));

TEST_F(RectTransformTest, NestedRectanglesFollowTheParentAndTheScreen) {
    Canvas& canvas = MakeCanvas("Canvas");
    // Stretched over the canvas by the anchors below, a size of -80 leaves a margin of 40 on each
    // side.
    GameObject& panel = MakeControl("Panel", canvas, {0, 0}, {-80, -80});
    RectTransform::Find(panel)->anchorMin = {0, 0};
    RectTransform::Find(panel)->anchorMax = {1, 1};
    GameObject& corner = MakeControl("Corner", *RectTransform::Find(panel), {0, 0}, {100, 40});
    auto& c = *RectTransform::Find(corner);
    // Pins the control's top-left corner to that of the panel. The panel's top is at 720 - 40 =
    // 680, so a height of 40 puts the lower edge at 640.
    c.anchorMin = c.anchorMax = c.pivot = {0, 1};
    world.Step();
    EXPECT_EQ(c.screenRect(), (Rect{40, 640, 100, 40}));
    // A resize moves the nested control without anything else changing.
    input.SetScreenSize({1000, 500});
    world.Step();
    // The panel's top is now 500 - 40 = 460, less 40 for the control itself.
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
    // Written straight to the field, with no call to tell the layout about it.
    RectTransform::Find(*world.Find("C3"))->sizeDelta = {20, 20};
    world.Step();
    // The siblings don't depend on the size of C3, so they keep their rectangles.
    EXPECT_EQ(ui.LastStats().recomputed, 1);
    // Counts the controls the pass went through, not those it computed anew, so it is 10 beside a
    // recomputed of 1.
    EXPECT_EQ(ui.LastStats().elements, 10);
}

// A frame in which nothing the layout reads has changed lays out no element and keeps the draw
// list; any one change brings a whole pass back, once.
TEST_F(RectTransformTest, AStillFrameLaysOutNothingAndAnyChangeLaysOutAgain) {
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& panel = MakeControl("Panel", canvas, {0, 0}, {400, 300});
    auto& group = panel.AddComponent<CanvasGroup>();
    GameObject& icon = MakeControl("Icon", panel.GetTransform(), {-50, 0}, {40, 40});
    auto& image = icon.AddComponent<Image>();
    GameObject& label = MakeControl("Label", panel.GetTransform(), {50, 0}, {200, 40});
    auto& text = label.AddComponent<Text>();
    text.text = "3 / 5";
    GameObject& spare = MakeControl("Spare", panel.GetTransform(), {0, -100}, {40, 40});
    spare.AddComponent<Image>();
    // The first pass, which lays out everything; the loop's first step is then a still one.
    world.Step();
    // One thing the layout or the draw list depends on, with a name for the failure message.
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Applied in this order on the same scene, so effects add up: "an object shown" changes
    // something only because the row before it hid the same object. A new kind of input to the
    // layout belongs here as another row.
    const Change changes[] = {
        {"a size", [&] { RectTransform::Find(icon)->sizeDelta = {50, 50}; }},
        {"an anchored position", [&] { RectTransform::Find(label)->anchoredPosition = {60, 0}; }},
        {"a transform moved by code", [&] { icon.GetTransform().SetLocalPosition({-70, 5, 0}); }},
        {"a scale", [&] { label.GetTransform().SetLocalScale({1.2f, 1.2f, 1}); }},
        {"a text", [&] { text.text = "4 / 5"; }},
        {"a colour", [&] { image.color = {1, 0, 0, 1}; }},
        {"a fill", [&] {
             image.type = Image::Type::Filled;
             image.fillAmount = 0.5f;
         }},
        {"a group's alpha", [&] { group.alpha = 0.5f; }},
        {"an object hidden", [&] { spare.SetActive(false); }},
        {"an object shown", [&] { spare.SetActive(true); }},
        {"a graphic disabled", [&] { image.SetEnabled(false); }},
        {"the order of siblings", [&] { label.GetTransform().SetAsFirstSibling(); }},
        {"a control added", [&] { MakeControl("Late", panel.GetTransform(), {0, 100}, {10, 10}).AddComponent<Image>(); }},
        {"the screen", [&] { input.SetScreenSize({1024, 768}); }},
    };
    for (const Change& c : changes) {
        // The previous change was already laid out in the last round, so this step must find
        // nothing to do; that proves each change costs one pass and not more.
        world.Step();
        EXPECT_TRUE(ui.LastStats().kept) << "still before " << c.what;
        EXPECT_EQ(ui.LastStats().elements, 0) << "still before " << c.what;
        // A kept frame still reports the size of the draw list, which must match the list left
        // from the earlier pass.
        const int commands = ui.LastStats().commands;
        EXPECT_EQ(static_cast<int>(ui.DrawList().commands.size()), commands) << "the kept draw list, before " << c.what;
        c.apply();
        world.Step();
        EXPECT_FALSE(ui.LastStats().kept) << c.what;
        EXPECT_GT(ui.LastStats().elements, 0) << c.what;
    }
    // What the changes did shows in the last pass.
    EXPECT_NEAR(RectTransform::Find(icon)->screenRect().width, 50, 0.01f);
    // The last change also settles after a single pass.
    world.Step();
    EXPECT_EQ(ui.LastStats().elements, 0);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheControl) {
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& go = MakeControl("Panel", canvas, {0, 0}, {100, 100});
    world.Step();
    // World positions of controls are screen pixels: the canvas sits at the screen's centre.
    EXPECT_NEAR(go.GetTransform().Position().x, 640, 1e-3);
    // The pivot is at the centre, so the left edge comes to 300 - 50 = 250 and the offset from the
    // canvas centre is 300 - 640 = -340.
    go.GetTransform().SetPosition({300, 360, 0});
    world.Step();
    auto& rt = *RectTransform::Find(go);
    EXPECT_NEAR(rt.screenRect().x, 250, 1e-3);
    EXPECT_NEAR(rt.anchoredPosition.x, -340, 1e-3) << "the offset is kept as the anchored position";
    // And a later change of the anchored position wins over the old Transform value.
    rt.anchoredPosition = {0, 0};
    // Both values now disagree, the transform still at 300 and the field at 0; the one changed
    // last has to win.
    world.Step();
    EXPECT_NEAR(go.GetTransform().Position().x, 640, 1e-3);
}

// Moved under another control keeping its world position, a control stays where it was on the
// screen (its anchored position is that of the new parent); moved without, it keeps its anchored
// position in the new parent.
TEST_F(RectTransformTest, MovingUnderAnotherParentKeepsTheScreenPlaceWhenAsked) {
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& tile = MakeControl("Tile", canvas, {-300, 100}, {200, 300});
    GameObject& caption = MakeControl("Caption", *RectTransform::Find(tile), {0, 150}, {200, 40});
    // Hangs the caption from the tile's top centre. The tile's centre is at (340, 460) and its top
    // at 610, so the caption's centre lies 150 above that, at (340, 760).
    RectTransform::Find(caption)->anchorMin = RectTransform::Find(caption)->anchorMax = {0.5f, 1};
    GameObject& label = MakeControl("Label", canvas, {0, -150}, {240, 60});
    GameObject& other = MakeControl("Other", canvas, {200, -150}, {240, 60});
    world.Step();
    auto& l = *RectTransform::Find(label);
    const Rect before = l.screenRect();
    // With true the world position is kept, so the anchored position has to change to fit the new
    // parent.
    label.GetTransform().SetParent(&caption.GetTransform(), true);
    world.Step();
    EXPECT_EQ(l.screenRect(), before);
    // A second pass starts from the newly derived anchored position and must not shift the
    // control.
    world.Step();
    EXPECT_EQ(l.screenRect(), before) << "and stays there";
    // The caption's top-centre anchor is 300 + 150 above the label's old place.
    EXPECT_NEAR(l.anchoredPosition.x, 300, 1e-3);
    // The label's centre is at 360 - 150 = 210 and the caption's at 760, so the offset is 210 -
    // 760 = -550.
    EXPECT_NEAR(l.anchoredPosition.y, -150 - 100 - 150 - 150, 1e-3);

    auto& o = *RectTransform::Find(other);
    other.GetTransform().SetParent(&caption.GetTransform(), false);
    world.Step();
    EXPECT_EQ(o.anchoredPosition, (Vector2{200, -150}));
    // The caption's left edge plus half its width of 200 is its centre; from there 200 to the
    // right, less half the control's own width of 240.
    EXPECT_NEAR(o.screenRect().x, RectTransform::Find(caption)->screenRect().x + 100 + 200 - 120, 1e-3);
}

TEST_F(RectTransformTest, RotatedAndScaledControlsTakePointersWhereTheyAreDrawn) {
    Canvas& canvas = MakeCanvas("Canvas");
    GameObject& bar = MakeControl("Bar", canvas, {0, 0}, {200, 40});
    bar.AddComponent<Image>();
    world.Step();
    auto& rt = *RectTransform::Find(bar);
    // The bar reaches 100 to each side but only 20 up and down, so 90 is inside along x and
    // outside along y.
    EXPECT_TRUE(rt.ContainsScreenPoint({640 + 90, 360}));
    EXPECT_FALSE(rt.ContainsScreenPoint({640, 360 + 90}));
    // A quarter turn swaps the two directions: the same two points must now give the opposite
    // answers.
    bar.GetTransform().SetLocalEulerAngles({0, 0, 90});
    world.Step();
    EXPECT_FALSE(rt.ContainsScreenPoint({640 + 90, 360}));
    EXPECT_TRUE(rt.ContainsScreenPoint({640, 360 + 90}));
    bar.GetTransform().SetLocalScale({0, 0, 1});
    world.Step();
    // The centre lies inside the bar at any other scale, so only the zero scale can make this
    // point miss.
    EXPECT_FALSE(rt.ContainsScreenPoint({640, 360})) << "scaled to nothing";
}

}  // namespace
}  // namespace engine
