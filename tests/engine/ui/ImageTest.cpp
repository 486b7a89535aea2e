/*
 * Lays out images on canvases, steps the world once and inspects the vertices and commands of the
 * resulting draw list. Expected rectangles are worked out by hand from a 1280 by 720 screen with
 * its origin at the bottom left, where a control placed at 0, 0 is centred at 640, 360. Changes to
 * an image or a canvas show in the list after the next step. The last test also places a canvas in
 * the 3D world, so its size on screen depends on the camera.
 */
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

struct ImageTest : testing::UiFixture {};

// Bounds of the vertices of draw command `i`.
Rect Bounds(const UiDrawList& list, std::size_t i) {
    // at() throws if there is no such command, so a missing one fails the test instead of reading
    // past the end.
    const auto& c = list.commands.at(i);
    // Starts inside out, so the first vertex sets both corners. A command without vertices would
    // give a negative size.
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (std::uint32_t v = c.firstVertex; v < c.firstVertex + c.vertexCount; ++v) {
        lo = glm::min(lo, list.vertices[v].position);
        hi = glm::max(hi, list.vertices[v].position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// A white 32 by 32 sprite, so texture coordinates are easy to work out and vertex colours are not
// mixed with a picture. The border is in texels.
std::shared_ptr<Sprite> TestSprite(Vector4 border) {
    auto s = Sprite::Create(Texture2D::Solid(32, 32, {1, 1, 1, 1}, "white"), "white");
    s->border = border;
    return s;
}

TEST_F(ImageTest, FilledImagesDrawThePartTheirAmountGives) {
    Canvas& c = MakeCanvas("Canvas");
    auto& img = MakeControl("Gauge", c, {0, 0}, {200, 100}).AddComponent<Image>();
    img.sprite = TestSprite({0, 0, 0, 0});
    img.type = Image::Type::Filled;
    img.fillMethod = Image::FillMethod::Horizontal;
    img.fillAmount = 0.25f;
    world.Step();
    ASSERT_EQ(ui.DrawList().commands.size(), 1u);
    // A quarter of the width of 200 is 50, measured from the left edge at 540.
    EXPECT_EQ(Bounds(ui.DrawList(), 0), (Rect{540, 310, 50, 100}));
    img.fillOrigin = 1;
    img.fillMethod = Image::FillMethod::Vertical;
    world.Step();
    // A quarter of the height of 100 is 25, so the filled part begins at 410 - 25 = 385.
    EXPECT_EQ(Bounds(ui.DrawList(), 0), (Rect{540, 385, 200, 25})) << "from the top";
    // A quarter of a radial fill from the top, clockwise, covers the upper-right quarter.
    img.fillMethod = Image::FillMethod::Radial360;
    img.fillOrigin = 2;
    world.Step();
    Rect q = Bounds(ui.DrawList(), 0);
    EXPECT_NEAR(q.x, 640, 0.01f);
    EXPECT_NEAR(q.y, 360, 0.01f);
    EXPECT_NEAR(q.xMax(), 740, 0.01f);
    EXPECT_NEAR(q.yMax(), 410, 0.01f);
    img.fillAmount = 0;
    world.Step();
    EXPECT_EQ(ui.DrawList().vertices.size(), 0u) << "nothing to draw at 0";
}

TEST_F(ImageTest, SlicedImagesKeepTheirBorders) {
    Canvas& c = MakeCanvas("Canvas");
    auto& img = MakeControl("Panel", c, {0, 0}, {400, 200}).AddComponent<Image>();
    img.sprite = TestSprite({8, 8, 8, 8});
    img.type = Image::Type::Sliced;
    world.Step();
    const auto& list = ui.DrawList();
    // Nine patches of two triangles, with three vertices for each triangle and none shared.
    ASSERT_EQ(list.vertices.size(), 9u * 6u);
    // The lower-left patch keeps the 8-texel border and maps to the texture's first quarter.
    EXPECT_EQ(list.vertices[0].position, (Vector2{440, 260}));
    // Vertex 2 is the corner opposite vertex 0 in the first patch. Eight texels of 32 give the
    // coordinate 0.25 checked below, while the panel itself is 400 by 200.
    EXPECT_EQ(list.vertices[2].position, (Vector2{448, 268}));
    EXPECT_FLOAT_EQ(list.vertices[2].uv.x, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[2].uv.y, 0.25f);
}

TEST_F(ImageTest, CanvasesDrawInSortingOrderAndGroupsFade) {
    Canvas& top = MakeCanvas("Top", 2);
    Canvas& bottom = MakeCanvas("Bottom", -1);
    auto& a = MakeControl("A", top, {0, 0}, {10, 10}).AddComponent<Image>();
    a.color = {1, 0, 0, 1};
    auto& b = MakeControl("B", bottom, {0, 0}, {10, 10}).AddComponent<RawImage>();
    b.color = {0, 0, 1, 1};
    // The group sits on the canvas object and fades what is below it. The image's own alpha of 1
    // becomes 0.25 in the vertices.
    bottom.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.25f;
    world.Step();
    const auto& list = ui.DrawList();
    ASSERT_EQ(list.commands.size(), 2u);
    // The canvas created second comes first, because the list runs from the lowest order to the
    // highest.
    EXPECT_EQ(list.commands[0].canvasOrder, -1);
    EXPECT_EQ(list.vertices[list.commands[0].firstVertex].color, (Color{0, 0, 1, 0.25f}));
    EXPECT_EQ(list.commands[1].canvasOrder, 2);
    // A nested canvas that overrides the sorting draws above both.
    GameObject& nested = MakeControl("Nested", *RectTransform::Find(bottom.GetGameObject()), {0, 0}, {10, 10});
    auto& nc = nested.AddComponent<Canvas>();
    // With this set, the nested canvas sorts by its own order of 5 and not with its parent at -1.
    nc.overrideSorting = true;
    nc.sortingOrder = 5;
    nested.AddComponent<Image>();
    world.Step();
    ASSERT_EQ(ui.DrawList().commands.size(), 3u);
    EXPECT_EQ(ui.DrawList().commands[2].canvasOrder, 5);
    // Hidden canvases draw nothing.
    top.SetEnabled(false);
    // Hiding works in two ways here: the top canvas has its component disabled, the bottom one has
    // its object inactive. The nested canvas is a child of the bottom one and goes with it.
    bottom.GetGameObject().SetActive(false);
    world.Step();
    EXPECT_TRUE(ui.DrawList().commands.empty());
}

TEST_F(ImageTest, AspectFitterAndNativeSizeShapeTheRectangle) {
    Canvas& c = MakeCanvas("Canvas");
    GameObject& go = MakeControl("Picture", c, {0, 0}, {100, 100});
    auto& fit = go.AddComponent<AspectRatioFitter>();
    fit.aspectMode = AspectRatioFitter::AspectMode::FitInParent;
    fit.aspectRatio = 1.0f;
    world.Step();
    // The largest square within 1280 by 720 has a side of 720 and begins at (1280 - 720) / 2 =
    // 280.
    EXPECT_EQ(RectTransform::Find(go)->screenRect(), (Rect{280, 0, 720, 720}));
    fit.aspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
    fit.aspectRatio = 2.0f;
    world.Step();
    // At a ratio of 2 the full width would give a height of only 640. So the height of 720
    // decides, and the width of 1440 hangs over by 80 on either side.
    EXPECT_EQ(RectTransform::Find(go)->screenRect(), (Rect{-80, 0, 1440, 720})) << "covers the screen";
    // The fitter must be off, or it would set the size again and hide the effect of SetNativeSize.
    fit.aspectMode = AspectRatioFitter::AspectMode::None;
    auto& img = go.AddComponent<Image>();
    img.sprite = TestSprite({0, 0, 0, 0});
    img.SetNativeSize();
    world.Step();
    EXPECT_EQ(RectTransform::Find(go)->screenRect().size(), (Vector2{32, 32}));
}

TEST_F(ImageTest, WorldSpaceCanvasesAreSeenThroughTheCameraUnderTheOverlays) {
    world.Add<Camera>("Camera");  // at the origin, looking along +z, 60 degrees high
    auto& label = world.Create("Label").AddComponent<Canvas>();
    label.renderMode = Canvas::RenderMode::WorldSpace;
    label.GetTransform().SetPosition({0, 0, 10});
    label.GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform::Of(label.GetGameObject()).sizeDelta = {200, 100};  // 2 m by 1 m
    auto& img = MakeControl("Board", label, {0, 0}, {0, 0}).AddComponent<Image>();
    // Anchors from corner to corner with a size of 0 stretch the board over the whole canvas.
    RectTransform::Find(img.GetGameObject())->anchorMin = {0, 0};
    RectTransform::Find(img.GetGameObject())->anchorMax = {1, 1};
    Canvas& hud = MakeCanvas("Hud", -5);
    MakeControl("Corner", hud, {-600, -300}, {20, 20}).AddComponent<Image>();
    world.Step();
    const auto& list = ui.DrawList();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_LT(list.commands[0].canvasOrder, list.commands[1].canvasOrder) << "under the overlay despite its order";
    // 720 pixels span 2 × 10 × tan 30° = 11.55 m at that distance: 62.35 pixels a metre.
    const Rect r = Bounds(list, 0);
    // 2 m at 62.35 pixels a metre are 124.7, and the height of 1 m is half of that.
    EXPECT_NEAR(r.width, 124.7f, 0.2f);
    EXPECT_NEAR(r.height, 62.35f, 0.2f);
    EXPECT_NEAR(r.center().x, 640, 0.1f);
    EXPECT_NEAR(r.center().y, 360, 0.1f);
    EXPECT_EQ(ui.Events().Raycast({640, 360}).target, nullptr) << "world-space canvases take no pointer";
    EXPECT_EQ(ui.Events().TapByName("Board"), EventSystem::TapResult::NotOnScreen);
    label.GetTransform().SetPosition({0, 0, -10});
    world.Step();
    // The one command left belongs to the overlay canvas.
    EXPECT_EQ(ui.DrawList().commands.size(), 1u) << "behind the camera: not drawn";
}

}  // namespace
}  // namespace engine
