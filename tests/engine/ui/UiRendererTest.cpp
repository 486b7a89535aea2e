// The renderer draws the screen controls over the 3D view: read back from an off-screen context.
#include "engine/render/UiRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiFont.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/GlTestContext.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

// The frame size in pixels, shared by the renderer, the UI screen and the index arithmetic of the
// readback.
constexpr int kW = 320, kH = 180;

// Signed ints, so that -1 can stand for a frame that could not be read.
struct Rgb {
    int r, g, b;
};

// Adds a real renderer to the UI fixture. A test lays out controls, steps the world to draw a
// frame and samples its pixels. Without a usable GL context the set-up skips the test before
// anything touches the renderer.
struct UiRendererTest : testing::UiFixture {
    void SetUp() override {
        if (!gl.ok()) GTEST_SKIP() << "no off-screen OpenGL 3.3 context: " << gl.error();
        // Replaces the fixture's 1280x720 so that one UI pixel is one frame pixel, and the centre
        // is (160, 90).
        input.SetScreenSize({kW, kH});
        renderer = &world.runtime().Install<Renderer>(std::make_unique<Renderer>(kW, kH));
        QualitySettings::SetQualityLevel(1);
        // The renderer pulls the draw list through this callback; the list stays owned by the UI
        // system.
        renderer->uiSource = [this] { return &ui.DrawList(); };
        auto& cam = world.Add<Camera>("Cam");
        cam.backgroundColor = {0, 0, 0, 1};
    }
    // Reads the frame once per frame drawn.
    Rgb Pixel(int x, int y) {
        // Reading back the whole frame is kept to once per frame count, so scanning thousands of
        // pixels costs one read. Changes to controls show up here only after another step.
        if (frameRead != world.runtime().GetClock().frameCount) {
            int w = 0, h = 0;
            px = renderer->ReadFrame(w, h);
            frameRead = world.runtime().GetClock().frameCount;
        }
        if (px.empty()) return {-1, -1, -1};
        // Four bytes per pixel, with row 0 at the bottom, matching the UI's y. Pixel(160, 90)
        // starts at (90 * 320 + 160) * 4 = 115840. The coordinates are not range-checked, so
        // callers must stay inside the frame.
        const auto* p = px.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(kW) + static_cast<std::size_t>(x)) * 4;
        return {p[0], p[1], p[2]};
    }
    Image& Box(const std::string& name, Component& parent, Vector2 pos, Vector2 size, Color c) {
        auto& img = MakeControl(name, parent, pos, size).AddComponent<Image>();
        img.color = c;
        return img;
    }
    GlTestContext gl;
    Renderer* renderer = nullptr;
    std::vector<std::uint8_t> px;
    int frameRead = -1;
};

// Red spans x 60 to 180 and blue 140 to 260, so x = 70 is red alone, 160 is the overlap and 250 is
// blue alone. The gauge spans 60 to 260 near the bottom and is filled up to 160, which puts x =
// 100 in the filled half and 220 in the empty one.
TEST_F(UiRendererTest, CanvasesDrawOverTheSceneInSortingOrder) {
    Canvas& back = MakeCanvas("Back", 0);
    Canvas& front = MakeCanvas("Front", 1);
    Box("Red", back, {-40, 0}, {120, 100}, {1, 0, 0, 1});
    Box("Blue", front, {40, 0}, {120, 100}, {0, 0, 1, 1});
    auto& half = Box("Gauge", back, {0, -70}, {200, 20}, {0, 1, 0, 1});
    half.type = Image::Type::Filled;
    half.fillMethod = Image::FillMethod::Horizontal;
    half.fillAmount = 0.5f;
    world.Step();
    const Rgb red = Pixel(70, 90), both = Pixel(160, 90), blue = Pixel(250, 90), outside = Pixel(10, 170);
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.b, 10);
    EXPECT_GT(both.b, 240) << "the front canvas covers the back one";
    EXPECT_LT(both.r, 10);
    EXPECT_GT(blue.b, 240);
    EXPECT_LT(outside.r + outside.g + outside.b, 5) << "the camera's background elsewhere";
    EXPECT_GT(Pixel(100, 20).g, 240) << "the filled half of the gauge";
    EXPECT_LT(Pixel(220, 20).g, 10) << "the empty half";
    EXPECT_GT(renderer->LastFrame().uiDrawCalls, 0);
    // Swapping the orders swaps what is on top; a faded group blends with what is below.
    back.sortingOrder = 2;
    front.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    world.Step();
    EXPECT_GT(Pixel(160, 90).r, 240);
    const Rgb faded = Pixel(250, 90);
    // Only the background lies under blue at this point, so half alpha over black gives about 255
    // * 0.5 = 128.
    EXPECT_NEAR(faded.b, 128, 6);
}

// The window covers x 110 to 210 and y 20 to 60, but the white box inside it would reach from 10
// to 310 and up to y = 190. Unclipped, it would cover the label as well as the two points probed
// beside the window.
TEST_F(UiRendererTest, TextIsDrawnFromTheFontAndClippedByMasks) {
    Canvas& c = MakeCanvas("Canvas");
    GameObject& labelGo = MakeControl("Label", c, {0, 40}, {300, 60});
    auto& label = labelGo.AddComponent<Text>();
    label.text = "<color=#FF0000>HH</color>HH";
    label.fontSize = 40;
    label.alignment = Text::Anchor::MiddleCenter;
    label.color = {1, 1, 1, 1};
    // A masked window shows a big white box only inside it.
    GameObject& window = MakeControl("Window", c, {0, -50}, {100, 40});
    window.AddComponent<RectMask2D>();
    Box("Inside", *RectTransform::Find(window), {0, 0}, {300, 300}, {1, 1, 1, 1});
    world.Step();
    int redPixels = 0, whitePixels = 0;
    // These rows are the label's own rectangle: centre y = 130, 60 high.
    for (int y = 100; y < 160; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb p = Pixel(x, y);
            // The thresholds pass over the blended edge pixels of the letters and count only
            // nearly pure colour.
            if (p.r > 200 && p.g < 60) ++redPixels;
            if (p.r > 200 && p.g > 200 && p.b > 200) ++whitePixels;
        }
    EXPECT_GT(redPixels, 50) << "the coloured run";
    EXPECT_GT(whitePixels, 50) << "the plain run";
    // Four equal letters centred on x = 160 leave the gap between the second and third there.
    const Rgb centre = Pixel(160, 130);
    EXPECT_LT(centre.r + centre.g + centre.b, 30) << "between the centred letters";
    EXPECT_GT(Pixel(160, 40).g, 240) << "inside the mask";
    EXPECT_LT(Pixel(160, 70).g, 10) << "clipped above the mask";
    EXPECT_LT(Pixel(90, 40).g, 10) << "clipped left of the mask";
}

TEST(UiFont, AMissingFontIsAClearError) {
    try {
        UiFont::Load("NoSuchFontAnywhere");
        FAIL() << "loaded a font that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchFontAnywhere"), std::string::npos);
        // The message must name the package that supplies the default font, so that a user can act
        // on it.
        EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos);
    }
    // A name holding path parts is refused with the same exception type.
    EXPECT_THROW(UiFont::Load("../etc/passwd"), std::runtime_error);
}

TEST(UiFont, BakesOneAtlasPerSizeAndWrapsLines) {
    auto font = UiFont::Load("DejaVuSans");
    const auto& a = font->AtlasFor(20);
    // Compares addresses: a slightly different size must return the very same atlas, not an equal
    // copy.
    EXPECT_EQ(&font->AtlasFor(20.3f), &a) << "the same size is baked once";
    EXPECT_EQ(font->AtlasCount(), 1u);
    // Asks for 120 sizes, from 30 to 59.75. With the atlas for 20 already there, they may add nine
    // at most.
    for (float s = 30; s < 60; s += 0.25f) font->AtlasFor(s);
    EXPECT_LE(font->AtlasCount(), 10u) << "a scaling text bakes a few sizes, not one per frame";
    UiTextBlock block;
    block.runs = {{"one two three four", {1, 1, 1, 1}}};
    block.rect = {0, 0, 80, 200};
    block.fontSize = 20;
    std::vector<UiFont::Quad> quads;
    font->Layout(block, 1.0f, quads);
    ASSERT_FALSE(quads.empty());
    // Start the extremes inverted so that the first quad replaces them.
    float lowest = 1e9f, highest = -1e9f, right = -1e9f;
    for (auto& q : quads) {
        lowest = std::min(lowest, q.min.y);
        highest = std::max(highest, q.max.y);
        right = std::max(right, q.max.x);
    }
    EXPECT_LE(right, 80.5f) << "wrapped within the width";
    // One line at size 20 cannot be over 40 high, so this proves that the text wrapped.
    EXPECT_GT(highest - lowest, 40) << "on several lines";
    EXPECT_LE(highest, 200.5f) << "from the top of the rectangle";
}

}  // namespace
}  // namespace engine
