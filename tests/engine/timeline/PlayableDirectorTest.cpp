/*
 * Plays one small cutscene built from JSON and checks what a PlayableDirector does to the scene
 * objects, its clock and its events. The fixture registers the types, loads the scene and hooks
 * counters to the director's events; the tests then drive it with Play, Pause, Stop or jumps. Time
 * usually passes through world.Advance, which runs whole frames, while the wrap mode test advances
 * the director directly to get exact times.
 */
#include "engine/timeline/PlayableDirector.h"

#include <gtest/gtest.h>

#include "app/Types.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "tests/common/World.h"

namespace engine {
namespace {

// A 2-second cutscene: a root active while it plays, a camera move from x 0 to x 4, two cameras
// one after the other, and a signal at 1 s that counts on a probe.
struct Probe : Behaviour {
    int calls = 0;
    void Count() { ++calls; }
};

// Each test gets a fresh world with the director stopped and the counters at zero.
struct DirectorTest : ::testing::Test {
    DirectorTest() {
        RegisterAllTypes();
        // The signal track finds its receiver by these strings, so they must match "component" and
        // "operation" in the JSON below.
        ComponentRegistry::Global().Register<Probe>("DirectorProbe").Operation("Count", &Probe::Count);
        // Loaded only after the registrations, since component types are looked up by name. The
        // longest track ends at 2 s, which gives the director its duration.
        world.LoadJson(R"({"objects": [
          {"id": "root", "name": "CutsceneRoot", "active": false},
          {"id": "mover", "name": "Mover"},
          {"id": "camA", "name": "CamA", "active": false},
          {"id": "camB", "name": "CamB", "active": false},
          {"id": "probe", "name": "Probe", "components": [{"type": "DirectorProbe"}]},
          {"id": "dir", "name": "Director", "components": [{"type": "PlayableDirector", "wrapMode": "None", "tracks": [
            {"kind": "Activation", "target": "root", "clips": [{"start": 0, "end": 2}]},
            {"kind": "Animation", "target": "mover", "keys": [{"time": 0, "position": [0, 1, 0]}, {"time": 2, "position": [4, 1, 0], "rotation": [0, 90, 0]}]},
            {"kind": "Camera", "clips": [{"start": 0, "end": 1, "camera": "camA"}, {"start": 1, "end": 2, "camera": "camB"}]},
            {"kind": "Signal", "signals": [{"time": 1, "call": [{"target": "probe", "component": "DirectorProbe", "operation": "Count"}]}]}
          ]}]}
        ]})");
        director = world.Find("Director")->GetComponent<PlayableDirector>();
        director->played.Add([this](PlayableDirector&) { ++playedReports; });
        director->stopped.Add([this](PlayableDirector&) { ++stoppedReports; });
    }
    // The result of Find is dereferenced unchecked, so the name must be one from the scene above.
    GameObject& Obj(const char* name) { return *world.Find(name); }
    int Calls() { return Obj("Probe").GetComponent<Probe>()->calls; }

    testing::World world;
    PlayableDirector* director = nullptr;
    int playedReports = 0;
    int stoppedReports = 0;
};

TEST_F(DirectorTest, PlaysItsTracksAndReportsStartAndEnd) {
    EXPECT_DOUBLE_EQ(director->duration(), 2.0);
    director->Play();
    EXPECT_EQ(playedReports, 1);
    EXPECT_TRUE(Obj("CutsceneRoot").ActiveSelf());
    EXPECT_TRUE(Obj("CamA").ActiveSelf());
    world.Advance(0.5);
    // A quarter of the way: 4 * 0.5 / 2 = 1. The tolerance of 0.1 covers about three frames of
    // 1/60 s, at 0.033 a frame.
    EXPECT_NEAR(Obj("Mover").GetTransform().LocalPosition().x, 1.0f, 0.1f);
    EXPECT_EQ(Calls(), 0);
    // Now at about 1.1 s, just past the signal and the camera change, which both lie at 1 s.
    world.Advance(0.6);
    EXPECT_EQ(Calls(), 1) << "the signal at 1 s";
    EXPECT_FALSE(Obj("CamA").ActiveSelf());
    EXPECT_TRUE(Obj("CamB").ActiveSelf());
    // About 2.1 s in total, past the end.
    world.Advance(1.0);
    EXPECT_EQ(director->state(), PlayState::Stopped);
    EXPECT_EQ(stoppedReports, 1);
    EXPECT_FLOAT_EQ(Obj("Mover").GetTransform().LocalPosition().x, 4.0f) << "the last key holds";
    EXPECT_FALSE(Obj("CutsceneRoot").ActiveSelf()) << "activation objects end inactive";
    EXPECT_FALSE(Obj("CamB").ActiveSelf());
    // Reaching the end must not call the signal a second time.
    EXPECT_EQ(Calls(), 1);
}

TEST_F(DirectorTest, GameTimeStandsStillAtTimeScaleZeroRealTimeDoesNot) {
    struct Case {
        const char* mode;
        double expected;
    };
    for (const Case& c : {Case{"GameTime", 0.0}, Case{"UnscaledGameTime", 0.5}}) {
        SCOPED_TRACE(c.mode);
        // Puts the director back to the start for the next case; in the first round it is already
        // stopped.
        director->Stop();
        director->updateMode = c.mode;
        Time::SetTimeScale(0);
        director->Play();
        world.Advance(0.5);
        // 0.02 is a little more than one frame of 1/60 s.
        EXPECT_NEAR(director->time(), c.expected, 0.02);
        // Restored inside the loop, so that the next case and whatever runs later don't inherit a
        // stopped clock.
        Time::SetTimeScale(1);
    }
}

TEST_F(DirectorTest, PauseHoldsJumpToEndFinishesAndSkippedSignalsStayUncalled) {
    director->Play();
    world.Advance(0.25);
    director->Pause();
    const double at = director->time();
    world.Advance(0.5);
    EXPECT_DOUBLE_EQ(director->time(), at);
    director->Resume();
    // Goes from about 0.25 s to 2 s, over the signal at 1 s.
    director->JumpToEnd();
    EXPECT_EQ(stoppedReports, 1);
    EXPECT_EQ(Calls(), 0) << "a jump passes over signals that are not retroactive";
    EXPECT_FALSE(Obj("CutsceneRoot").ActiveSelf());
    director->Stop();
    EXPECT_EQ(stoppedReports, 1) << "stopping a stopped director reports nothing";
}

TEST_F(DirectorTest, WrapModesAtTheEnd) {
    struct Case {
        const char* wrap;
        PlayState state;
        double time;
    };
    for (const Case& c : {Case{"None", PlayState::Stopped, 0.0}, Case{"Hold", PlayState::Playing, 2.0}, Case{"Loop", PlayState::Playing, 0.5}}) {
        SCOPED_TRACE(c.wrap);
        director->Stop();
        director->wrapMode = c.wrap;
        director->Play();
        // Called on the director itself, past the end by 0.5 s in a single step: None stops and
        // reads 0, Hold stays at 2, Loop wraps to 2.5 - 2 = 0.5. Without frames to add up, 1e-9 is
        // enough tolerance.
        director->Advance(2.5);
        EXPECT_EQ(director->state(), c.state);
        EXPECT_NEAR(director->time(), c.time, 1e-9);
    }
}

TEST_F(DirectorTest, SettingTheTimeNearTheEndLetsItFinishOnItsOwn) {
    director->Play();
    // Sets 1.9 s. Setting the time reports no end by itself; the 0.15 s of frames below carry it
    // over 2 s.
    director->SetTime(director->duration() - 0.1);
    EXPECT_EQ(stoppedReports, 0);
    world.Advance(0.15);
    EXPECT_EQ(stoppedReports, 1);
}

}  // namespace
}  // namespace engine
