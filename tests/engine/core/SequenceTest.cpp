#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"
#include "engine/sequence/Sequence.h"
#include "engine/time/Time.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

class Runner : public Behaviour {
public:
    std::vector<std::string> log;
    Sequence GameWait(double s) {
        co_await Wait(s);
        log.push_back("game");
    }
    Sequence RealWait(double s) {
        co_await WaitRealtime(s);
        log.push_back("real");
    }
    Sequence Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            log.push_back("frame" + std::to_string(Time::frameCount()));
        }
    }
    Step<int> Add(int a, int b) {
        co_await Wait(0.1);
        co_return a + b;
    }
    Step<int> Twice(int a) {
        int x = co_await Add(a, a);
        int y = co_await Add(x, x);
        co_return y;
    }
    Sequence Nested() {
        int r = co_await Twice(5);
        log.push_back("result" + std::to_string(r));
    }
    Step<> Fails() {
        co_await NextFrame();
        throw std::runtime_error("broken step");
    }
    Sequence Catches() {
        try {
            co_await Fails();
        } catch (const std::exception& e) {
            log.push_back(e.what());
        }
    }
    Sequence EndOfFrameThenUntil(bool* flag) {
        co_await EndOfFrame();
        log.push_back("eof");
        co_await Until([flag] { return *flag; });
        log.push_back("until");
    }
    Sequence Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    Sequence AwaitLoad(std::shared_ptr<AsyncOperation> op) {
        log.push_back("asked");
        co_await Await(op);
        log.push_back(op->error.empty() ? "active " + Runtime::Current().Scenes().ActiveScene().Name() : "refused");
    }
    Sequence StopsItself(SequenceHandle* self) {
        co_await NextFrame();
        StopSequence(*self);
        log.push_back("after-stop-call");
        co_await NextFrame();
        log.push_back("never");
    }
};

struct SequenceTest : ::testing::Test {
    World world;
    Runner& r = world.Add<Runner>("runner");
};

TEST_F(SequenceTest, GameWaitsStandStillAtTimeScaleZeroWhileRealWaitsGoOn) {
    r.StartSequence(r.GameWait(0.5));
    r.StartSequence(r.RealWait(0.5));
    Time::SetTimeScale(0);
    world.Advance(1.0);
    EXPECT_EQ(r.log, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    world.Advance(0.45);
    EXPECT_EQ(r.log.size(), 1u);
    world.Advance(0.1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrame) {
    world.Step();
    r.StartSequence(r.Frames(3));
    world.Step(5);
    EXPECT_EQ(r.log, (std::vector<std::string>{"frame2", "frame3", "frame4"}));
}

TEST_F(SequenceTest, NestedStepsReturnResultsAndPropagateErrors) {
    r.StartSequence(r.Nested());
    r.StartSequence(r.Catches());
    world.Advance(0.5);
    EXPECT_EQ(r.log, (std::vector<std::string>{"broken step", "result20"}));
}

TEST_F(SequenceTest, EndOfFrameAndUntil) {
    bool flag = false;
    r.StartSequence(r.EndOfFrameThenUntil(&flag));
    world.Step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"eof"}));
    world.Step(3);
    EXPECT_EQ(r.log.size(), 1u);
    flag = true;
    world.Step();
    EXPECT_EQ(r.log.back(), "until");
}

TEST_F(SequenceTest, StopsOnDeactivateOnDestroyAndByHandle) {
    auto h = r.StartSequence(r.Forever());
    world.Step(2);
    EXPECT_EQ(r.log.size(), 2u);
    r.GetGameObject().SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    r.GetGameObject().SetActive(true);
    world.Step(2);
    EXPECT_EQ(r.log.size(), 2u);  // deactivation ended it for good

    auto h2 = r.StartSequence(r.Forever());
    world.Step();
    r.StopSequence(h2);
    world.Step();
    EXPECT_EQ(r.log.size(), 3u);

    auto h3 = r.StartSequence(r.Forever());
    Object::Destroy(&r.GetGameObject());
    EXPECT_FALSE(h3.IsRunning());
    world.Step(2);
    EXPECT_EQ(world.runtime().Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, SequenceCanStopItself) {
    SequenceHandle self;
    self = r.StartSequence(r.StopsItself(&self));
    world.Step(3);
    EXPECT_EQ(r.log, (std::vector<std::string>{"after-stop-call"}));
}

TEST_F(SequenceTest, StartOnInactiveObjectIsRefused) {
    r.GetGameObject().SetActive(false);
    auto h = r.StartSequence(r.Forever());
    EXPECT_FALSE(h.IsRunning());
}

TEST(SequenceAwait, AnAsynchronousSceneLoadIsAwaitedThroughAHeldBackActivation) {
    WorldOptions options;
    options.contentDir = std::string(TALLOWBY_TEST_DATA_DIR) + "/content";
    World world(options);
    auto& r = world.Add<Runner>("runner");
    DontDestroyOnLoad(r.GetGameObject());  // the single load must not end the sequence
    auto& scenes = world.runtime().Scenes();
    auto op = scenes.LoadSceneAsync("Plain");
    op->allowSceneActivation = false;
    r.StartSequence(r.AwaitLoad(op));
    world.Step(4);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"asked"}));
    op->allowSceneActivation = true;
    world.Step();  // activated at the end of this frame
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(r.log, (std::vector<std::string>{"asked"}));
    world.Step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"asked", "active Plain"}));

    // A refused load ends the wait too.
    r.StartSequence(r.AwaitLoad(scenes.LoadSceneAsync("NoSuchScene")));
    world.Step(2);
    EXPECT_EQ(r.log.back(), "refused");
}

}  // namespace
}  // namespace engine::testing
