// The input script's "tap" on screen controls: through the event system's hit test.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine {
namespace {

struct ScriptTapTest : testing::UiFixture {
    // Looks at the message text alone, whatever the entry's severity, and counts an entry once
    // however often the text occurs in it.
    int WarningsContaining(const std::string& part) {
        int n = 0;
        for (const auto& line : world.runtime().GetLog().Entries())
            if (line.message.find(part) != std::string::npos) ++n;
        return n;
    }
};

// Each 0.2 s advance takes in one of the taps at 0.1, 0.3 and 0.5, so the state set before it
// decides that tap: free, covered by the higher canvas, then locked by a group. The play count
// stays at 1 after the first.
TEST_F(ScriptTapTest, TapsAControlByNameAsAFingerWould) {
    int play = 0, cover = 0;
    Canvas& menu = MakeCanvas("Menu", 0);
    MakeButton("PlayButton", menu, {0, 0}, {300, 100}, &play);
    Canvas& popup = MakeCanvas("Popup", 4);
    Button& coverButton = MakeButton("Cover", popup, {0, 0}, {600, 400}, &cover);
    popup.GetGameObject().SetActive(false);
    world.Script(R"({"events": [
      {"t": 0.1, "tap": "PlayButton"},
      {"t": 0.3, "tap": "PlayButton"},
      {"t": 0.5, "tap": "PlayButton"}
    ]})"_json);
    world.Advance(0.2);
    EXPECT_EQ(play, 1);
    popup.GetGameObject().SetActive(true);
    world.Advance(0.2);
    EXPECT_EQ(play, 1) << "covered by the popup";
    EXPECT_EQ(cover, 0);
    // An exact count shows that the blocked tap is reported once, not on every frame.
    EXPECT_EQ(WarningsContaining("script: tap 'PlayButton': covered by another control"), 1);
    popup.GetGameObject().SetActive(false);
    menu.GetGameObject().AddComponent<CanvasGroup>().interactable = false;
    world.Advance(0.2);
    EXPECT_EQ(play, 1) << "locked by its canvas group";
    EXPECT_EQ(WarningsContaining("not interactable"), 1);
    (void)coverButton;
}

}  // namespace
}  // namespace engine
