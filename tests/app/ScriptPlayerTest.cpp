/*
 * Plays short JSON input scripts through ScriptPlayer and checks what game code and the input
 * system see on each frame. Tests that play frames build a World, parse a script with FromJson,
 * then repeat Apply(now), Tick and an advance of now. Apply comes first so that the Update calls
 * inside that Tick read the input due by then. Results are gathered by behaviours during Update,
 * or read from InputSystem once the Tick is over. The other tests cover which scripts FromJson
 * refuses and what its messages say.
 */
#include <gtest/gtest.h>

#include "app/ScriptPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// Logs input from inside Update, where game code would read it. The button and key edges are kept
// as strings in the order seen, while the axis is sampled on every Update, so front() is the first
// frame's value and back() the last one's.
struct Recorder : Behaviour {
    std::vector<std::string> seen;
    int clicks = 0;
    void Update() override {
        // The frame number is part of the entry, so the test can check when the press arrived as
        // well as that it did.
        if (Input::GetButtonDown("Jump")) seen.push_back("jump" + std::to_string(Time()));
        if (Input::GetKeyDown(105)) seen.push_back("I-down");
        if (Input::GetKeyUp(105)) seen.push_back("I-up");
        vertical.push_back(Input::GetAxisRaw("Vertical"));
    }
    void OnPointerClick(const PointerEventData&) override { ++clicks; }
    int Time() const { return engine::Runtime::Current().GetClock().frameCount; }
    std::vector<float> vertical;
};

TEST(ScriptPlayer, ReplaysAxesPressesHoldsAndTaps) {
    World world;
    world.runtime().Get<InputSystem>();
    // The tap in the script finds its target by this name; a different name here would leave
    // clicks at 0.
    auto& rec = world.Add<Recorder>("PlayButton");
    auto script = ScriptPlayer::FromJson(nlohmann::json::parse(R"({"events": [
        {"t": 0.0, "axis": "Vertical", "value": 1.0, "for": 0.05},
        {"t": 0.02, "press": "Jump"},
        {"t": 0.05, "key": 105, "for": 0.05},
        {"t": 0.06, "tap": "PlayButton"}
    ]})"));
    double now = 0;
    // Twelve frames end at t = 11/60, about 0.18. The last thing scripted is the release of key
    // 105 at 0.05 + 0.05 = 0.1, so the script has run out before Finished() is checked.
    for (int i = 0; i < 12; ++i) {
        script.Apply(now);
        world.runtime().Tick(1.0 / 60);
        now += 1.0 / 60;
    }
    // Frame 1 applies t=0; frame 3 (t=2/60) applies the press; the axis returns to 0 at t=0.05.
    EXPECT_FLOAT_EQ(rec.vertical.front(), 1.0f);
    EXPECT_FLOAT_EQ(rec.vertical.back(), 0.0f);
    // Matches the whole string: a press seen one frame early or late would be "jump2" or "jump4"
    // and give a count of 0.
    EXPECT_EQ(std::count(rec.seen.begin(), rec.seen.end(), "jump3"), 1);
    EXPECT_EQ(std::count(rec.seen.begin(), rec.seen.end(), "I-down"), 1);
    EXPECT_EQ(std::count(rec.seen.begin(), rec.seen.end(), "I-up"), 1);
    EXPECT_EQ(rec.clicks, 1);
    EXPECT_TRUE(script.Finished());
}

// The forms a recorded window session writes: keys down and up as separate events, and each mouse
// movement of the look as one frame's delta (several in a frame add up; none reads 0).
TEST(ScriptPlayer, RecordedKeyDownsAndLookDeltasActOnTheFramesTheyName) {
    // Samples on every Update, so index i in both vectors is the frame played at t = i * f.
    struct Look : Behaviour {
        std::vector<float> x;
        std::vector<bool> held;
        void Update() override {
            x.push_back(Input::GetAxisRaw("Mouse X"));
            held.push_back(Input::GetKey(105));
        }
    };
    World world;
    world.runtime().Get<InputSystem>();
    auto& look = world.Add<Look>("Look");
    const double f = 1.0 / 60;
    // nlohmann::json turns a braced list of pairs that start with a string into an object and
    // other lists into arrays, so "events" becomes an array of five objects. "seed" and "settings"
    // stand beside it as in a recording, and FromJson must accept them.
    auto script = ScriptPlayer::FromJson(nlohmann::json{
        {"seed", 7u},
        {"settings", {{"frames", 6}, {"scene", "TestHouse"}}},
        {"events", {{{"t", f}, {"key", 105}, {"down", true}},
                    {{"t", f}, {"axis", "Mouse X"}, {"delta", 0.25}},
                    {{"t", f}, {"axis", "Mouse X"}, {"delta", 0.5}},
                    {{"t", 3 * f}, {"axis", "Mouse X"}, {"delta", -0.125}},
                    {{"t", 4 * f}, {"key", 105}, {"down", false}}}}});
    double now = 0;
    for (int i = 0; i < 6; ++i) {
        script.Apply(now);
        world.runtime().Tick(f);
        now += f;
    }
    // The two deltas at t = f add up to 0.25 + 0.5 = 0.75 in frame 1, and frame 2 is back to 0.
    // These fractions are exact in binary, so the floats can be compared with ==.
    EXPECT_EQ(look.x, (std::vector<float>{0, 0.75f, 0, -0.125f, 0, 0}));
    // The key is held from the frame of its down event, 1, through frame 3; the up event at 4 * f
    // already reads as not held in frame 4.
    EXPECT_EQ(look.held, (std::vector<bool>{false, true, true, true, false, false}));
}

TEST(ScriptPlayer, DragPressesMovesInAStraightLineAndReleasesAtTheEnd) {
    World world;
    auto& input = world.runtime().Get<InputSystem>();
    auto script = ScriptPlayer::FromJson(nlohmann::json::parse(R"({"events": [
        {"t": 0.1, "drag": {"from": [100, 50], "to": [200, 250]}, "for": 0.2}
    ]})"));
    // The duration runs to the end of the last event, not to its start: 0.1 + 0.2.
    EXPECT_NEAR(script.Duration(), 0.3, 1e-9);
    const double dt = 0.05;
    std::vector<Vector2> held;
    int presses = 0, releases = 0;
    double now = 0;
    for (int i = 0; i < 10; ++i) {
        script.Apply(now);
        world.runtime().Tick(dt);
        now += dt;
        // Down and up are true only for the frame of the change, so adding them once per Tick
        // counts the changes.
        presses += input.GetMouseButtonDown(0);
        releases += input.GetMouseButtonUp(0);
        if (input.GetMouseButton(0)) held.push_back(input.PointerPosition());
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);
    // Pressed at t = 0.1, a quarter of the way each frame, released at the end point at t = 0.3.
    ASSERT_EQ(held.size(), 4u);
    for (std::size_t i = 0; i < held.size(); ++i) {
        // For the last held frame, i = 3 at t = 0.25, this expects (175, 200); the end point (200,
        // 250) comes with the release and is not in the list.
        EXPECT_NEAR(held[i].x, 100 + 25.0f * static_cast<float>(i), 1e-3);
        EXPECT_NEAR(held[i].y, 50 + 50.0f * static_cast<float>(i), 1e-3);
    }
    EXPECT_EQ(input.PointerPosition(), (Vector2{200, 250}));
    EXPECT_TRUE(script.Finished());
}

TEST(ScriptPlayer, APressAndReleaseInOneSlowFrameArePlayedOverTwoFrames) {
    World world;
    auto& input = world.runtime().Get<InputSystem>();
    auto script = ScriptPlayer::FromJson(nlohmann::json::parse(R"({"events": [
        {"t": 0.05, "pointer": [10, 20], "down": true},
        {"t": 0.15, "pointer": [10, 20], "down": false},
        {"t": 0.2, "pointer": [30, 40], "down": true},
        {"t": 0.25, "pointer": [30, 40], "down": false}
    ]})"));
    // One frame of half a second holds all four events: each one gets a frame of its own.
    std::vector<int> downs;
    int presses = 0, releases = 0;
    // Starts past the last event at 0.25, so all four are already due at the first Apply. Applied
    // together, they would leave the button up and the presses unseen.
    double now = 0.5;
    for (int i = 0; i < 5; ++i) {
        script.Apply(now);
        world.runtime().Tick(0.5);
        now += 0.5;
        downs.push_back(input.GetMouseButton(0));
        presses += input.GetMouseButtonDown(0);
        releases += input.GetMouseButtonUp(0);
    }
    // One entry per frame: down, up, down, up, then a fifth frame in which nothing is left to
    // play.
    EXPECT_EQ(downs, (std::vector<int>{1, 0, 1, 0, 0}));
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(input.PointerPosition(), (Vector2{30, 40}));
    EXPECT_TRUE(script.Finished());
}

TEST(ScriptPlayer, RefusesBrokenScriptsNamingTheEvent) {
    const char* bad[] = {
        R"({"events": [{"axis": "Vertical", "value": 1}]})",
        R"({"events": [{"t": 0, "axis": "Vertical"}]})",
        R"({"events": [{"t": 0, "hold": "Run"}]})",
        R"({"events": [{"t": 0, "press": "Jump", "key": 3}]})",
        R"({"events": [{"t": 0, "key": 9999}]})",
        R"({"events": [{"t": -1, "press": "Jump"}]})",
        R"({"events": [{"t": 0, "press": "Jump", "colour": 1}]})",
        R"({"evts": []})",
        R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [10, 0]}}]})",
        R"({"events": [{"t": 0, "drag": {"from": [0], "to": [10, 0]}, "for": 1}]})",
        R"({"events": [{"t": 0, "drag": {"from": [0, 0], "to": [10, 0], "via": [5, 5]}, "for": 1}]})",
        R"({"events": [{"t": 0, "drag": [0, 0], "for": 1}]})",
        R"({"events": [{"t": 0, "pointer": [0, 0], "down": "yes"}]})",
    };
    for (const char* text : bad) {
        // Only std::runtime_error is accepted as a refusal. A nlohmann::json exception leaking out
        // of FromJson is not derived from it, so it would pass this catch and fail the test.
        try {
            ScriptPlayer::FromJson(nlohmann::json::parse(text), "s.json");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            // Checks for the source name given to FromJson; the "event 0" part of a message is
            // checked in the test of huge names below.
            EXPECT_NE(std::string(e.what()).find("s.json"), std::string::npos);
        }
    }
}

// Top level: "events", and "popups" in the settings file's form (how the script answers dialogs).
TEST(ScriptPlayer, TopLevelKeysAreEventsAndPopupsOnly) {
    auto plain = ScriptPlayer::FromJson(nlohmann::json::parse(R"({"events": []})"), "s.json");
    EXPECT_FALSE(plain.AnswersPopups());
    auto answering = ScriptPlayer::FromJson(nlohmann::json::parse(R"({"popups": {"rate": "remind"}, "events": []})"), "s.json");
    ASSERT_TRUE(answering.AnswersPopups());
    EXPECT_EQ(answering.Popups().rate, std::optional<std::string>("remind"));
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"events": [], "event": []})", "s.json: unknown top-level key 'event' (a script has \"events\", \"popups\", \"seed\" and \"settings\")"},
        {R"({"events": [], "popups": {"rate": "maybe"}})", "s.json: popups.rate"},
        {R"({"events": [], "popups": []})", "s.json: popups"},
    };
    for (const Case& c : cases) {
        try {
            ScriptPlayer::FromJson(nlohmann::json::parse(c.text), "s.json");
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            // rfind with position 0 can only match at the start, so this is a "starts with" test
            // and the rest of the message is free to change.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// A script with a huge key or name: refusals and run-time warnings quote its first bytes only.
TEST(ScriptPlayer, MessagesQuoteOnlyAShortPrefixOfHugeNames) {
    World world;
    // 1 << 20 is 1048576, the byte count the shortened messages must report.
    const std::string huge(1 << 20, 'z');
    for (const std::string& text : {R"({"events": [{"t": 0, "press": "Jump", ")" + huge + R"(": 1}]})",
                                    R"({"events": [{"t": 0, "call": ")" + huge + R"("}]})",
                                    R"({"events": [{"t": 0, "call": ")" + huge + R"(", "on": "x"}]})"}) {
        try {
            ScriptPlayer::FromJson(nlohmann::json::parse(text), "s.json");
            // The text is left out here, and messages are cut to 300 characters below, so that a
            // failure does not print a megabyte.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_LT(what.size(), 200u) << what.substr(0, 300);
            EXPECT_EQ(what.rfind("s.json: event 0: ", 0), 0u) << what.substr(0, 300);
            EXPECT_NE(what.find("'zzzz"), std::string::npos) << what.substr(0, 300);
            EXPECT_NE(what.find("...' (1048576 bytes)"), std::string::npos) << what.substr(0, 300);
        }
    }
    // An unknown tap target is not a parse error: FromJson accepts the name, and the lookup fails
    // only in Apply, which logs a warning.
    auto player = ScriptPlayer::FromJson(nlohmann::json::parse(R"({"events": [{"t": 0, "tap": ")" + huge + R"("}]})"), "s.json");
    player.Apply(0);
    int seen = 0;
    for (const LogEntry& e : world.runtime().GetLog().Entries()) {
        if (e.message.find("'zzzz") == std::string::npos) continue;
        ++seen;
        EXPECT_LT(e.message.size(), 200u) << e.message.substr(0, 300);
        EXPECT_NE(e.message.find("no active control named 'zzzz"), std::string::npos) << e.message.substr(0, 300);
    }
    EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace engine::testing
