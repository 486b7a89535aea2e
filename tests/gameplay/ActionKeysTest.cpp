/*
 * Feeds SDL keyboard and mouse events through DesktopHost::MapEvent into the input system and
 * checks which of them press the on-screen action button. SetUp puts one piece of loot in view and
 * waits for the button to appear, so a press that gets through picks the loot up and a second one
 * drops it. The loot's parent therefore tells a single press from none or two.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/DesktopHost.h"
#include "engine/input/InputSystem.h"
#include "engine/services/Application.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/Pickables.h"
#include "tests/gameplay/HeistWorld.h"

namespace engine::testing {
namespace {

SDL_Event KeyE(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_E;
    e.key.keysym.sym = SDLK_e;
    return e;
}

SDL_Event Mouse(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

struct ActionKeysTest : ::testing::Test {
    HeistWorld h;
    InputSystem& input = h.world.runtime().Get<InputSystem>();
    DesktopHost::InputState state;
    Pickables* loot = nullptr;

    void SetUp() override {
        // Equal window and drawable sizes leave no scale factor between mouse and screen
        // coordinates.
        state.windowWidth = state.drawableWidth = Screen::width();
        state.windowHeight = state.drawableHeight = Screen::height();
        auto& rt = RectTransform::Of(h.action->GetGameObject());
        rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
        rt.sizeDelta = {170, 170};
        // Moves the button clear of the screen centre, so a click there lands on the view and not
        // on the button.
        rt.anchoredPosition = {600, -300};
        loot = &h.Place<Pickables>("Vase", 0);
        h.world.Step();
        h.Look(0);
        h.Pass();
        ASSERT_TRUE(h.ButtonShown());
    }
    // Feeds a press and its release in two frames.
    void Click(const SDL_Event& down, const SDL_Event& up) {
        DesktopHost::MapEvent(down, state, input);
        h.world.Step();
        DesktopHost::MapEvent(up, state, input);
        h.world.Step();
    }
    bool Carried() const { return loot->GetTransform().Parent() == h.hand; }
};

TEST_F(ActionKeysTest, KeyEPressesTheActionButtonOncePerPress) {
    Click(KeyE(true), KeyE(false));
    EXPECT_TRUE(Carried());
    Click(KeyE(true), KeyE(false));
    EXPECT_FALSE(Carried()) << "the second press dropped it";
}

TEST_F(ActionKeysTest, LeftClickOnTheViewPressesTheActionButton) {
    const int cx = Screen::width() / 2, cy = Screen::height() / 2;
    Click(Mouse(true, SDL_BUTTON_LEFT, cx, cy), Mouse(false, SDL_BUTTON_LEFT, cx, cy));
    EXPECT_TRUE(Carried());
    // The right button looks around and presses nothing.
    Click(Mouse(true, SDL_BUTTON_RIGHT, cx, cy), Mouse(false, SDL_BUTTON_RIGHT, cx, cy));
    EXPECT_TRUE(Carried());
}

TEST_F(ActionKeysTest, LeftClickOnTheButtonItselfPressesItOnce) {
    int clicks = 0;
    h.action->onClick.persistentCalls.clear();
    const Vector3 centre = h.action->GetTransform().Position();
    const int x = static_cast<int>(centre.x);
    // SDL counts y down from the top while the button's position counts up from the bottom: with a
    // height of 100, a centre at y 20 becomes 79.
    const int y = Screen::height() - 1 - static_cast<int>(centre.y);
    loot->OnClickEvents.AddListener([&] { ++clicks; });
    Click(Mouse(true, SDL_BUTTON_LEFT, x, y), Mouse(false, SDL_BUTTON_LEFT, x, y));
    EXPECT_TRUE(Carried()) << "a second press would have dropped it again";
    EXPECT_EQ(clicks, 1);
}

TEST_F(ActionKeysTest, NothingHappensWhileTheButtonIsHidden) {
    // The loot stays in view and only the button goes, so the hidden button is what stops the
    // pick-up.
    h.action->GetGameObject().SetActive(false);
    Click(KeyE(true), KeyE(false));
    EXPECT_FALSE(Carried());
}

}  // namespace
}  // namespace engine::testing
