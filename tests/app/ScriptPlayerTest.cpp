#include <gtest/gtest.h>

#include "app/ScriptPlayer.h"
#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

struct Recorder : Behaviour {
    std::vector<std::string> seen;
    int clicks = 0;
    void Update() override {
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
    auto& rec = world.Add<Recorder>("PlayButton");
    auto script = ScriptPlayer::FromJson(nlohmann::json::parse(R"({"events": [
        {"t": 0.0, "axis": "Vertical", "value": 1.0, "for": 0.05},
        {"t": 0.02, "press": "Jump"},
        {"t": 0.05, "key": 105, "for": 0.05},
        {"t": 0.06, "tap": "PlayButton"}
    ]})"));
    double now = 0;
    for (int i = 0; i < 12; ++i) {
        script.Apply(now);
        world.runtime().Tick(1.0 / 60);
        now += 1.0 / 60;
    }
    // Frame 1 applies t=0; frame 3 (t=2/60) applies the press; the axis returns to 0 at t=0.05.
    EXPECT_FLOAT_EQ(rec.vertical.front(), 1.0f);
    EXPECT_FLOAT_EQ(rec.vertical.back(), 0.0f);
    EXPECT_EQ(std::count(rec.seen.begin(), rec.seen.end(), "jump3"), 1);
    EXPECT_EQ(std::count(rec.seen.begin(), rec.seen.end(), "I-down"), 1);
    EXPECT_EQ(std::count(rec.seen.begin(), rec.seen.end(), "I-up"), 1);
    EXPECT_EQ(rec.clicks, 1);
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
    };
    for (const char* text : bad) {
        try {
            ScriptPlayer::FromJson(nlohmann::json::parse(text), "s.json");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("s.json"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace engine::testing
