/*
 * Feeds hand-built SDL events through DesktopHost::MapEvent into the InputSystem of a test world,
 * steps the world, and checks what the static Input queries then report. The mapper keeps its own
 * state between events, such as the window sizes and whether the mouse is looking, so each test's
 * events form one continuous session. Queries are made after a step, because that is when mapped
 * events become visible as held, pressed or released. The last test leaves the mapper aside: it
 * runs the built program under a virtual display and judges the screenshot it saves.
 */
#include "app/DesktopHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "tests/common/World.h"
#include "tests/engine/render/TempContent.h"

namespace {

using engine::Input;

// Scancode and keycode are set separately, so a test can leave one of them unknown and show which
// one the mapper relies on.
SDL_Event Key(bool down, SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}
// Coordinates are in window units with y counted down from the top edge, as SDL delivers them.
SDL_Event Button(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
// The position and the movement need not agree. The look test keeps the position at (100, 100)
// while the movement varies, so only the relative fields can account for the axis values it
// expects.
SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

class DesktopHostInput : public ::testing::Test {
protected:
    // All events of one call land in the same step, so their movements add up and a press lasts as
    // "down" for that step only. An empty list still steps the world, which shows what a frame
    // without input looks like.
    void Feed(std::initializer_list<SDL_Event> events) {
        for (auto& e : events) DesktopHost::MapEvent(e, state_, input_);
        world_.Step();
    }
    engine::testing::World world_;
    // Bound from world_ during construction, so world_ has to stay declared above it.
    engine::InputSystem& input_ = world_.runtime().Get<engine::InputSystem>();
    DesktopHost::InputState state_;
};

// Keys for the same way count once and opposite ways cancel: W and Up with S give 1 - 1 = 0, where
// adding up single keys would give 1.
TEST_F(DesktopHostInput, MovementKeysDriveTheRawAxes) {
    struct Case {
        std::vector<SDL_Scancode> held;
        float horizontal, vertical;
    } cases[] = {
        {{SDL_SCANCODE_W}, 0, 1},
        {{SDL_SCANCODE_S}, 0, -1},
        {{SDL_SCANCODE_A}, -1, 0},
        {{SDL_SCANCODE_D}, 1, 0},
        {{SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT}, 1, 1},
        {{SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT}, -1, -1},
        {{SDL_SCANCODE_A, SDL_SCANCODE_D}, 0, 0},
        {{SDL_SCANCODE_W, SDL_SCANCODE_UP, SDL_SCANCODE_S}, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "first key " << c.held.front());
        // The keycode is left unknown on purpose: movement has to follow the physical key,
        // whatever the keyboard layout.
        for (auto sc : c.held) DesktopHost::MapEvent(Key(true, sc, SDLK_UNKNOWN), state_, input_);
        world_.Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical);
        // State carries over from case to case, so every key is let go, and the axes checked at 0,
        // before the next one starts.
        for (auto sc : c.held) DesktopHost::MapEvent(Key(false, sc, SDLK_UNKNOWN), state_, input_);
        world_.Step();
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0);
        EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
    }
    // Letting go of one of two keys for the same way keeps the way.
    Feed(
        {Key(true, SDL_SCANCODE_W, SDLK_w), Key(true, SDL_SCANCODE_UP, SDLK_UP), Key(false, SDL_SCANCODE_UP, SDLK_UP)});
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1);
}

// A row names either a button or a key code; -1 marks the button rows. Keypad digits share the
// codes of the top row: keypad 7 gives 48 + 7 = 55, as the 7 above the letters would.
TEST_F(DesktopHostInput, KeysMapOntoButtonsAndKeyCodes) {
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode sym;
        const char* button;
        int code;
    } cases[] = {
        {SDL_SCANCODE_SPACE, SDLK_SPACE, "Jump", -1}, {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, "Run", -1},
        {SDL_SCANCODE_R, SDLK_r, "Reload", -1},       {SDL_SCANCODE_0, SDLK_0, nullptr, 48},
        {SDL_SCANCODE_1, SDLK_1, nullptr, 49},        {SDL_SCANCODE_9, SDLK_9, nullptr, 57},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, nullptr, 48},  {SDL_SCANCODE_KP_7, SDLK_KP_7, nullptr, 55},
        {SDL_SCANCODE_I, SDLK_i, nullptr, 105},       {SDL_SCANCODE_P, SDLK_p, nullptr, 112},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.code >= 0 ? std::to_string(c.code) : c.button);
        Feed({Key(true, c.scancode, c.sym)});
        if (c.button) {
            EXPECT_TRUE(Input::GetButtonDown(c.button));
        } else {
            EXPECT_TRUE(Input::GetKeyDown(c.code));
        }
        Feed({Key(true, c.scancode, c.sym, true)});  // auto-repeat: still held, no new press
        if (c.button) {
            EXPECT_TRUE(Input::GetButton(c.button));
            EXPECT_FALSE(Input::GetButtonDown(c.button));
        } else {
            EXPECT_TRUE(Input::GetKey(c.code));
            EXPECT_FALSE(Input::GetKeyDown(c.code));
        }
        Feed({Key(false, c.scancode, c.sym)});
        if (c.button) {
            EXPECT_TRUE(Input::GetButtonUp(c.button));
        } else {
            EXPECT_TRUE(Input::GetKeyUp(c.code));
        }
    }
    // Of the two shift keys only the left one runs.
    Feed({Key(true, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT), Key(true, SDL_SCANCODE_E, SDLK_e)});
    EXPECT_FALSE(Input::GetButton("Run"));
}

TEST_F(DesktopHostInput, MouseLooksOnlyWhileTheRightButtonIsHeld) {
    state_.windowWidth = 1280;
    state_.windowHeight = 720;
    Feed({Motion(100, 100, 36, 18)});
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    // The press comes first so that both motions count. They add up within the step: (72 + 72) /
    // 720 = 0.2 for X, and for Y an SDL movement of -36 turns into +0.05. Both axes are divided by
    // the window height.
    Feed({Button(true, SDL_BUTTON_RIGHT, 100, 100), Motion(100, 100, 72, -36), Motion(100, 100, 72, 0)});
    EXPECT_TRUE(state_.looking);
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 144.0f / 720);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 36.0f / 720);  // mouse up looks up
    // The axis holds one frame's movement, so it falls back to 0 although the right button is
    // still down.
    Feed({});
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    // Events are applied in order: the release ends looking before the motion of the same step
    // arrives, and its 50 units are dropped.
    Feed({Button(false, SDL_BUTTON_RIGHT, 100, 100), Motion(100, 100, 50, 50)});
    EXPECT_FALSE(state_.looking);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
}

TEST_F(DesktopHostInput, TheLeftButtonIsThePointerWithTheOriginBottomLeftInPixels) {
    state_.windowWidth = 640;
    state_.windowHeight = 360;
    state_.drawableWidth = 1280;  // a high-density screen: two pixels per window unit
    state_.drawableHeight = 720;
    // The row is flipped in window units, then scaled: (360 - 1 - 0) * 2 = 718, and x is 10 * 2 =
    // 20. The last row, 359, comes out as exactly 0.
    Feed({Button(true, SDL_BUTTON_LEFT, 10, 0)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (engine::Vector3{20, 718, 0}));
    Feed({Motion(110, 359, 100, 359)});
    EXPECT_EQ(Input::mousePosition(), (engine::Vector3{220, 0, 0}));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Feed({Button(false, SDL_BUTTON_LEFT, 110, 359)});
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The numbering differs from SDL's, which has middle as 2 and right as 3: here right is 1 and
    // middle is 2.
    Feed({Button(true, SDL_BUTTON_MIDDLE, 0, 0)});
    EXPECT_TRUE(Input::GetMouseButton(2));
}

TEST_F(DesktopHostInput, ALeftButtonDragReachesTheObjectUnderThePointer) {
    // Calls are gathered in one string, so a missing, repeated or misordered callback changes the
    // final comparison.
    struct Probe : engine::Behaviour {
        std::string calls;
        float draggedX = 0;
        void OnPointerDown(const engine::PointerEventData&) override { calls += "down "; }
        void OnDrag(const engine::PointerEventData& d) override {
            calls += "drag ";
            draggedX += d.delta.x;
        }
        void OnPointerUp(const engine::PointerEventData&) override { calls += "up"; }
    };
    // The press at (640, 360) is the middle of this screen size, where the box stands in front of
    // the camera.
    input_.SetScreenSize({1280, 720});
    world_.Add<engine::Camera>("Camera").GetTransform().SetPosition({0, 0, -10});
    engine::GameObject& box = world_.Create("Box");
    box.AddComponent<engine::BoxCollider>().size = {2, 2, 2};
    auto& probe = box.AddComponent<Probe>();
    // Press, motion and release each get a step of their own, so the drag starts from a press
    // already delivered. The drag total is 700 - 640 = 60.
    Feed({Button(true, SDL_BUTTON_LEFT, 640, 360)});
    Feed({Motion(700, 360, 60, 0)});
    Feed({Button(false, SDL_BUTTON_LEFT, 700, 360)});
    EXPECT_EQ(probe.calls, "down drag up");
    EXPECT_FLOAT_EQ(probe.draggedX, 60.0f);
}

TEST_F(DesktopHostInput, ReleaseAllLetsGoOfEverything) {
    Feed({Key(true, SDL_SCANCODE_W, SDLK_w), Key(true, SDL_SCANCODE_SPACE, SDLK_SPACE),
          Key(true, SDL_SCANCODE_5, SDLK_5), Button(true, SDL_BUTTON_LEFT, 5, 5),
          Button(true, SDL_BUTTON_RIGHT, 5, 5)});
    // Stands in for the release events that never come. The step after it is needed before the
    // queries show the keys as up.
    DesktopHost::ReleaseAll(state_, input_);
    world_.Step();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetKey(53));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // Were this left set, later mouse motion would go on turning the view with no button held.
    EXPECT_FALSE(state_.looking);
}

TEST(DesktopHost, AWindowRunOfTestHouseSavesAScreenshotShowingTheFloor) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed: no window test";
    engine::testing::TempContent dir;
    const auto shot = dir.root() / "out.png";
    // The GL driver and D-Bus leave allocations at exit that the leak checker cannot attribute
    // (the driver is unloaded first), so the child runs without it.
    std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 timeout 300 xvfb-run -a '") + TALLOWBY_BINARY +
                      "' --scene TestHouse --frames 30 --content '" + TALLOWBY_CONTENT_DIR + "' --data-dir '" +
                      (dir.root() / "data").string() + "' --screenshot '" + shot.string() + "' > '" +
                      (dir.root() / "log.txt").string() + "' 2>&1";
    // Blocks until the program has ended, so the log read next is complete. A crash, an error exit
    // or the 300 second timeout all give a non-zero result.
    int rc = std::system(cmd.c_str());
    std::ifstream logFile(dir.root() / "log.txt");
    std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(rc, 0) << log;
    ASSERT_TRUE(std::filesystem::exists(shot)) << log;
    auto png = engine::Texture2D::LoadPng(shot);
    EXPECT_EQ(png->width(), DesktopHost::kWindowWidth);
    EXPECT_EQ(png->height(), DesktopHost::kWindowHeight);
    std::set<std::uint32_t> colours;
    // Looks at every 97th pixel, four bytes each. The stride is a multiple of 4, so i always
    // stands on a pixel's red byte; alpha is left out of the colour.
    for (std::size_t i = 0; i < png->pixels().size(); i += 4 * 97)
        colours.insert(png->pixels()[i] | png->pixels()[i + 1] << 8 | png->pixels()[i + 2] << 16);
    EXPECT_GT(colours.size(), 20u) << "the picture is (nearly) one flat colour";
    // The house brings in the player rig: its camera looks through the doorway, with the sky above
    // the walls and the floor at the bottom middle. The sky is read at the left edge: on a slow
    // machine the 30 frames last long enough for the test banner to load over the top middle.
    engine::Color sky = png->GetPixel(60, 700);
    // Rows count from the bottom here, so y = 40 is near the lower edge and the sky's y = 700 is
    // high up.
    engine::Color floor = png->GetPixel(640, 40);
    EXPECT_NEAR(sky.b, 0.47f, 0.01f);
    // The three channel differences are added, so the floor must stand out clearly from the sky
    // but may do so in any channel.
    EXPECT_GT(std::abs(floor.r - sky.r) + std::abs(floor.g - sky.g) + std::abs(floor.b - sky.b), 0.3f);
    EXPECT_GT(floor.r, floor.b) << "the floor tiles are warm grey";
}

}  // namespace
