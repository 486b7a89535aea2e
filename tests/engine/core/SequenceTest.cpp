/*
 * Pins down when and in what order waiting coroutines resume, and when they must not. Sequences
 * started on a behaviour suspend on timers, the next frame, the end of a frame, a condition or a
 * scene load, and append a word to a shared list when they wake. The tests step a fixed 1/60 s
 * clock and compare that list, so it records both whether and in which order things ran. Starting
 * only queues work here: the wakes happen inside the stepped frames. Other tests stop sequences by
 * handle, by deactivating or by destroying their object, and check that nothing wakes afterwards
 * and that finished state is released.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"
#include "engine/sequence/Sequence.h"
#include "engine/time/Time.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

using detail::WaitAwaiter;

// The sequences are member coroutines that write through `this`, so the runner has to exist
// whenever one of them resumes.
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
    // Two awaited additions, each with its own 0.1 s wait: 5 gives x = 10, then y = 20. The result
    // comes back only after both waits.
    Step<int> Twice(int a) {
        int x = co_await Add(a, a);
        int y = co_await Add(x, x);
        co_return y;
    }
    Sequence Nested() {
        int r = co_await Twice(5);
        log.push_back("result" + std::to_string(r));
    }
    // Throws after a suspension, so the error has to travel from a resumed step into the awaiting
    // sequence rather than out of a plain call.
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
    // The sequence holds its own reference to the operation, so `error` can still be read after
    // the wait even if the caller kept none, as with the refused load.
    Sequence AwaitLoad(std::shared_ptr<AsyncOperation> op) {
        log.push_back("asked");
        co_await Await(op);
        log.push_back(op->error.empty() ? "active " + Runtime::Current().Scenes().ActiveScene().Name() : "refused");
    }
    // The wait and the text are taken by value so that they live in the coroutine frame; a
    // reference to a caller's temporary would dangle after the first suspension.
    Sequence Logged(WaitAwaiter wait, std::string what) {
        co_await std::move(wait);
        log.push_back(std::move(what));
    }
    // `other` is a pointer because the handle it names is filled in only after this sequence has
    // been started; it is read when the wait ends.
    Sequence Stops(WaitAwaiter wait, std::string what, SequenceHandle* other) {
        co_await std::move(wait);
        log.push_back(std::move(what));
        StopSequence(*other);
    }
    Sequence FramesAfter(WaitAwaiter first, std::string what) {
        co_await std::move(first);
        for (;;) {
            co_await NextFrame();
            log.push_back(what);
        }
    }
    // Stopping does not unwind the code in progress: the line after the call still runs, and the
    // sequence ends at its next suspension, so "never" is not reached.
    Sequence StopsItself(SequenceHandle* self) {
        co_await NextFrame();
        StopSequence(*self);
        log.push_back("after-stop-call");
        co_await NextFrame();
        log.push_back("never");
    }
};

// `world` must stay declared before `r`, which is initialised from it.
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

// Frame 1 is over before the start, so the three waits end in frames 2, 3 and 4; the two extra
// steps show that nothing more is logged.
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
    // The failure needs one frame and the nested result two 0.1 s waits, so the error is logged
    // first although its sequence was started second.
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
    // The handle reports the end at once, without a frame being stepped in between.
    EXPECT_FALSE(h.IsRunning());
    r.GetGameObject().SetActive(true);
    world.Step(2);
    EXPECT_EQ(r.log.size(), 2u);  // deactivation ended it for good

    auto h2 = r.StartSequence(r.Forever());
    world.Step();
    r.StopSequence(h2);
    world.Step();
    // Two ticks from the first sequence and one from the second, which was stopped before its next
    // frame.
    EXPECT_EQ(r.log.size(), 3u);

    auto h3 = r.StartSequence(r.Forever());
    Object::Destroy(&r.GetGameObject());
    EXPECT_FALSE(h3.IsRunning());
    world.Step(2);
    EXPECT_EQ(world.runtime().Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, SequenceCanStopItself) {
    SequenceHandle self;
    // `self` is assigned only when StartSequence returns; this works because the sequence waits a
    // frame before it reads the handle.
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
    // While activation is held back, progress rests at 0.9 and the operation is not done, so the
    // awaiting sequence stays suspended.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"asked"}));
    op->allowSceneActivation = true;
    world.Step();  // activated at the end of this frame
    EXPECT_TRUE(op->isDone);
    // Activation comes after this frame's chance to resume, so the sequence notices it one frame
    // later.
    EXPECT_EQ(r.log, (std::vector<std::string>{"asked"}));
    world.Step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"asked", "active Plain"}));

    // A refused load ends the wait too.
    r.StartSequence(r.AwaitLoad(scenes.LoadSceneAsync("NoSuchScene")));
    world.Step(2);
    EXPECT_EQ(r.log.back(), "refused");
}

TEST_F(SequenceTest, TimersDueInOneFrameResumeInDueOrderThenStartOrder) {
    // All three come due in the third frame (t = 0.05): the earlier due first, equals by start order.
    r.StartSequence(r.Logged(Wait(0.04), "a 0.04"));
    r.StartSequence(r.Logged(Wait(0.035), "b 0.035"));
    r.StartSequence(r.Logged(Wait(0.035), "c 0.035"));
    r.StartSequence(r.Logged(Wait(std::nan("")), "never"));
    r.StartSequence(r.Logged(Wait(0.02), "d 0.02"));
    // After two frames t is about 0.033: past 0.02 but short of 0.035, so only "d" has woken.
    world.Step(2);
    EXPECT_EQ(r.log, (std::vector<std::string>{"d 0.02"}));
    world.Step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"d 0.02", "b 0.035", "c 0.035", "a 0.04"}));
    world.Step(10);
    EXPECT_EQ(r.log.size(), 4u);
    EXPECT_EQ(world.runtime().Sequences().RunningCount(), 1u);  // the wait of NaN seconds never ends
}

// Waits of every length, set out of due order, some beyond several seconds: each sequence wakes in
// the first frame whose time reaches its due time, and a frame wakes them by due time, then by
// start order.
TEST_F(SequenceTest, MixedWaitsWakeInTheirFrameInDueOrder) {
    struct Woken {
        // The requested wait in seconds, which is also the due time because all waits here start
        // at time 0.
        double due;
        int start;
        double at;
    };
    std::vector<Woken> woken;
    struct Waiter : Behaviour {
        std::vector<Woken>* out = nullptr;
        Sequence After(double seconds, int start) {
            co_await Wait(seconds);
            out->push_back({seconds, start, Time::time()});
        }
    };
    auto& w = world.Add<Waiter>("waiter");
    w.out = &woken;
    // Three waits of 0.5 s test the tie by start order, and 3.999, 4.0 and 4.004 lie close
    // together but may fall in different frames.
    const double waits[] = {0.5, 7.25, 0.0, 3.999, 4.0, 12.5, 0.016, 0.5, 2.0, 9.0, 0.001, 4.004, 6.0, 0.25, 0.5};
    int start = 0;
    for (double s : waits) w.StartSequence(w.After(s, start++));
    // Scatters the due times between 0.05 and 8.05 s out of order: i = 1 gives 0.7873, while i =
    // 11 wraps round to about 0.1603.
    for (int i = 0; i < 400; ++i) w.StartSequence(w.After(0.05 + std::fmod(i * 0.7373, 8.0), start++));
    // 840 frames cover 14 s, past the longest wait of 12.5 s, so every sequence must have woken.
    world.Step(60 * 14);
    ASSERT_EQ(woken.size(), static_cast<std::size_t>(start));
    const double dt = world.dt();
    for (std::size_t i = 0; i < woken.size(); ++i) {
        const Woken& k = woken[i];
        // Waits count from the start frame's time (0): due at `due`, woken in the first frame at or after it.
        EXPECT_GE(k.at + 1e-6, k.due) << "start " << k.start;
        // One frame earlier must still have been before the due time. A 0.016 s wait wakes at
        // about 0.0167, and the frame before stood at 0. The 1e-6 absorbs rounding in the summed
        // clock.
        EXPECT_LT(k.at - dt, k.due + 1e-6) << "start " << k.start << " woke a frame late";
        // Equal wake times mean the same frame, since game time does not move within one; only
        // then does the order inside the frame matter.
        if (i > 0 && woken[i - 1].at == k.at) {
            const Woken& p = woken[i - 1];
            EXPECT_TRUE(p.due < k.due || (p.due == k.due && p.start < k.start)) << "start " << p.start << " then " << k.start;
        }
    }
}

// The sequences are started in the reverse of the expected order, so start order cannot explain
// the result.
TEST_F(SequenceTest, AFrameResumesTimersThenNextFrameWaitsThenConditions) {
    bool flag = false;
    r.StartSequence(r.Logged(Until([&] { return flag; }), "until"));
    r.StartSequence(r.Logged(NextFrame(), "next frame"));
    r.StartSequence(r.Logged(WaitRealtime(0), "real"));
    // The lambda captures nothing and takes what it needs as parameters: captures would live in
    // the temporary closure, which is gone by the time the coroutine resumes.
    r.StartSequence([](Runner& self, bool& f) -> Sequence {
        co_await Wait(0);
        self.log.push_back("game");
        f = true;  // seen by the condition in this same frame
    }(r, flag));
    world.Step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"game", "real", "next frame", "until"}));
}

TEST_F(SequenceTest, WaitsSetThisFrameBeforeTheirPhaseWaitForTheNextFrame) {
    world.Step();
    // Started between frames: nothing resumes before the next frame's phase, zero waits included.
    r.StartSequence(r.Logged(Wait(0), "game"));
    // A negative real-time wait behaves like a zero one: it neither resumes on the spot nor fails.
    r.StartSequence(r.Logged(WaitRealtime(-1), "real"));
    r.StartSequence(r.Logged(NextFrame(), "next"));
    r.StartSequence(r.Logged(Until([] { return true; }), "until"));
    EXPECT_TRUE(r.log.empty());
    world.Step();
    EXPECT_EQ(r.log, (std::vector<std::string>{"game", "real", "next", "until"}));
}

TEST_F(SequenceTest, NextFrameWaitsResumeInStartOrderWhateverOrderTheyWereSetIn) {
    // The first sequence sets its next-frame waits at the end of the frame, after the second one.
    r.StartSequence(r.FramesAfter(EndOfFrame(), "first"));
    r.StartSequence(r.FramesAfter(NextFrame(), "second"));
    world.Step(3);
    // In frame 1 "second" waits again during the next-frame phase and "first" only at the end of
    // the frame. Frames 2 and 3 still log "first" before "second", which gives four entries.
    EXPECT_EQ(r.log, (std::vector<std::string>{"first", "second", "first", "second"}));
}

TEST_F(SequenceTest, ASequenceStoppedWhileWaitingIsNeverResumed) {
    // True from the start, so the condition below would pass at its first check; only the stop
    // keeps "until" out of the log.
    bool flag = true;
    const std::vector<std::pair<const char*, WaitAwaiter (*)()>> waits = {
        {"game", [] { return Wait(0.05); }},
        {"real", [] { return WaitRealtime(0.05); }},
        {"next", []() -> WaitAwaiter { return NextFrame(); }},
        {"end", [] { return EndOfFrame(); }},
    };
    for (auto& [what, wait] : waits) {
        auto h = r.StartSequence(r.Logged(wait(), what));
        r.StopSequence(h);
    }
    auto until = r.StartSequence(r.Logged(Until([&] { return flag; }), "until"));
    r.StopSequence(until);
    // Stopped by another sequence that comes due in the same frame, before it.
    SequenceHandle victim;
    // Both timers are due at 0.03 and the stopper was started first, so it resumes first and stops
    // a victim that is already due in that same frame.
    r.StartSequence(r.Stops(Wait(0.03), "stopper", &victim));
    victim = r.StartSequence(r.Logged(Wait(0.03), "victim"));
    world.Step(10);
    EXPECT_EQ(r.log, (std::vector<std::string>{"stopper"}));
    EXPECT_EQ(world.runtime().Sequences().RunningCount(), 0u);
}

// Destroys its target once, in Update. The pointer is not owned and is cleared right after,
// because the target is freed at the end of the frame.
class Destroyer : public Behaviour {
public:
    GameObject* target = nullptr;
    void Update() override {
        if (target) Object::Destroy(target);
        target = nullptr;
    }
};

// A free coroutine that writes to the caller's list instead of the runner's log, which dies with
// the runner. `out` is held by reference and must outlive the sequence.
Sequence Record(WaitAwaiter wait, std::vector<std::string>& out, std::string what) {
    co_await std::move(wait);
    out.push_back(std::move(what));
}

TEST_F(SequenceTest, AWaitOfAnObjectDestroyedEarlierInTheFrameIsNotResumed) {
    std::vector<std::string> events;  // outlives the runner
    r.StartSequence(Record(Wait(0.03), events, "game"));
    r.StartSequence(Record(NextFrame(), events, "next"));
    world.Step();
    // Destroyed in the Update of the frame in which the timer comes due, freed at its end.
    world.Add<Destroyer>("destroyer").target = &r.GetGameObject();
    world.Step(3);
    // "next" wakes in frame 1. In frame 2, at about 0.033 s, the timer is due, but Update has
    // already destroyed its object, so "game" is not logged.
    EXPECT_EQ(events, (std::vector<std::string>{"next"}));
    EXPECT_EQ(world.runtime().Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, StoppedLongWaitsAreFreedWithoutWaitingForTheirTime) {
    std::vector<std::weak_ptr<detail::SequenceState>> states;
    for (int i = 0; i < 500; ++i) {
        auto h = r.StartSequence(r.Logged(Wait(1e6), "never"));
        // Only a weak reference is kept, so the test does not itself keep the stopped state alive.
        states.push_back(h.Lock());
        r.StopSequence(h);
    }
    r.StartSequence(r.Logged(Wait(1e6), "kept"));
    // One frame has to be enough to free the 500 stopped waits, although their timers lie a
    // million seconds ahead.
    world.Step();
    for (auto& s : states) EXPECT_TRUE(s.expired());
    EXPECT_EQ(world.runtime().Sequences().RunningCount(), 1u);
}

// A behaviour that starts many sequences keeps no pile of finished ones, and still stops every
// running one however many were swept in between.
TEST_F(SequenceTest, FinishedSequencesAreReleasedFromTheirBehaviour) {
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 100; ++i) r.StartSequence(r.Logged(NextFrame(), "short"));
        world.Step();
    }
    EXPECT_EQ(r.log.size(), 10000u);
    // Finished handles may linger for a while, but the bound is two rounds' worth out of the 10000
    // sequences started.
    EXPECT_LE(r.KeptSequenceHandles(), 200u);

    for (int i = 0; i < 50; ++i) r.StartSequence(r.Forever());
    for (int i = 0; i < 1000; ++i) r.StartSequence(r.Logged(NextFrame(), "short"));
    world.Step(2);
    // The 1000 short sequences end in the first frame, which leaves the 50 endless ones.
    EXPECT_EQ(world.runtime().Sequences().RunningCount(), 50u);
    // Emptied so that any entry found later can only come from a sequence that survived the stop.
    r.log.clear();
    r.StopAllSequences();
    world.Step(2);
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(world.runtime().Sequences().RunningCount(), 0u);
    EXPECT_EQ(r.KeptSequenceHandles(), 0u);
}

TEST_F(SequenceTest, AConditionMayStopItsOwnSequence) {
    SequenceHandle self;
    auto calls = std::make_shared<int>(0);
    // The condition's own captures must outlive its call, although stopping drops the condition.
    self = r.StartSequence(r.Logged(Until([this, &self, calls] {
                                        r.StopSequence(self);
                                        // Returns true after stopping, so the sequence must stay
                                        // suspended even though its condition was met.
                                        return ++*calls > 0;
                                    }),
                                    "never"));
    world.Step(3);
    // The stop also ends the polling: three frames, one call.
    EXPECT_EQ(*calls, 1);
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(world.runtime().Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, RunningNamesAreInStartOrder) {
    auto a = r.StartSequence(r.Forever().Named("a"));
    r.StartSequence(r.Forever().Named("b"));
    auto c = r.StartSequence(r.Forever().Named("c"));
    r.StartSequence(r.Logged(Wait(1), "d").Named("d"));
    r.StopSequence(a);
    world.Step();
    r.StartSequence(r.Forever().Named("e"));
    r.StopSequence(c);
    // No frame is stepped after "c" is stopped, so the list must leave out stopped sequences at
    // once; "d" is still in its 1 s wait.
    EXPECT_EQ(world.runtime().Sequences().RunningNames(), (std::vector<std::string>{"b", "d", "e"}));
}

}  // namespace
}  // namespace engine::testing
