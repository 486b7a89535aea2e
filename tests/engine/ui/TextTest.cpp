/*
 * Checks how rich text becomes coloured runs and when a label parses its text again. The table
 * test calls the parser directly with white as the base colour, while the fixture test follows one
 * label through steps, text changes and the draw list.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

struct TextTest : testing::UiFixture {};

struct RunCase {
    const char* text;
    std::vector<std::pair<std::string, Color>> runs;
};

const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
// The name "green" means 128 of 255 here, not full green.
const Color kGreen{0, 128.0f / 255, 0, 1};
// The last two hex digits are alpha: 80 is 128, so 128 / 255.
const Color kYellowHalf{1, 1, 0, 128.0f / 255};

const RunCase kRunCases[] = {
    {"plain", {{"plain", kWhite}}},
    {"Find <color=#FF0000>3</color> keys", {{"Find ", kWhite}, {"3", kRed}, {" keys", kWhite}}},
    {"<color=red>A</color><color=green>B</color>", {{"A", kRed}, {"B", kGreen}}},
    {"<color=#FFFF0080>half</color>", {{"half", kYellowHalf}}},
    {"<color=\"red\">q</color>", {{"q", kRed}}},
    {"<color=#FF0000>a<color=green>b</color>c</color>d", {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", kWhite}}},
    {"<color=#FF0000>open to the end", {{"open to the end", kRed}}},
    {"<color=#GG0000>bad</color>", {{"<color=#GG0000>bad</color>", kWhite}}},
    {"a </color> b", {{"a </color> b", kWhite}}},
    {"<b>bold</b> and <i>it</i> <size=20>big</size>", {{"bold and it big", kWhite}}},
    {"1 < 2 > 0", {{"1 < 2 > 0", kWhite}}},
};

// Malformed or unmatched colour tags stay as literal text, while bold, italic and size tags are
// dropped and their text joins one run. Closing a nested colour returns to the outer one.
TEST(Text, ParsesRichTextIntoRuns) {
    for (const auto& c : kRunCases) {
        auto runs = Text::ParseRichText(c.text, kWhite);
        // Must be fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
            EXPECT_NEAR(runs[i].color.r, c.runs[i].second.r, 1e-4) << c.text;
            EXPECT_NEAR(runs[i].color.g, c.runs[i].second.g, 1e-4) << c.text;
            EXPECT_NEAR(runs[i].color.b, c.runs[i].second.b, 1e-4) << c.text;
            EXPECT_NEAR(runs[i].color.a, c.runs[i].second.a, 1e-4) << c.text;
        }
    }
}

TEST_F(TextTest, TextIsParsedOncePerChange) {
    Canvas& c = MakeCanvas("Canvas");
    auto& text = MakeControl("Label", c, {0, 0}, {300, 50}).AddComponent<Text>();
    text.text = "<color=#FF0000>1</color> / 3";
    world.Step(5);
    // Five frames, one parse: the text was assigned straight to the field, and unchanged text is
    // not parsed again.
    EXPECT_EQ(text.parseCount_, 1);
    EXPECT_EQ(text.PlainText(), "1 / 3");
    text.SetText("<color=#FF0000>2</color> / 3");
    world.Step(3);
    EXPECT_EQ(text.parseCount_, 2);
    text.richText = false;
    // Read without a step in between, so the switch takes effect at once.
    EXPECT_EQ(text.PlainText(), "<color=#FF0000>2</color> / 3");
    // The draw list carries the runs, faded by the groups above.
    text.richText = true;
    c.GetGameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    world.Step();
    const auto& list = ui.DrawList();
    ASSERT_EQ(list.textCount, 1u);
    ASSERT_EQ(list.texts[0].runs.size(), 2u);
    EXPECT_EQ(list.texts[0].runs[0].text, "2");
    EXPECT_NEAR(list.texts[0].runs[0].color.a, 0.5f, 1e-5);
    // The group's 0.5 goes into alpha only; the white run keeps its full red.
    EXPECT_NEAR(list.texts[0].runs[1].color.r, 1.0f, 1e-5);
}

}  // namespace
}  // namespace engine
