/*
 * Checks the order, cadence, cancelling and clean-up of delayed calls. The operations of Caller
 * append their tag and name to one shared list, and the tests step the World, then compare that
 * list and the scheduler's pending count. The fixture empties the list before each test.
 */
#include "engine/core/InvokeScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

// Kept outside the Callers so that the record outlives the ones a test destroys.
std::vector<std::string> g_calls;

class Caller : public Behaviour {
public:
    std::string tag;
    void A() { g_calls.push_back(tag + "A"); }
    void B() { g_calls.push_back(tag + "B"); }
    void Again() {
        g_calls.push_back(tag + "Again");
        Invoke("A", 0);  // due now, yet it waits for the next frame
    }
    void StopB() {
        g_calls.push_back(tag + "StopB");
        CancelInvoke("B");
    }
};

struct InvokeSchedulerTest : ::testing::Test {
    InvokeSchedulerTest() {
        // GoogleTest builds a new fixture for each test, so the static flag limits registration to
        // once per process.
        static bool registered = false;
        if (!registered) {
            ComponentRegistry::Global()
                .Register<Caller>("InvokeCaller")
                .Operation("A", &Caller::A)
                .Operation("B", &Caller::B)
                .Operation("Again", &Caller::Again)
                .Operation("StopB", &Caller::StopB);
            registered = true;
        }
        g_calls.clear();
    }
    World world;
};

TEST_F(InvokeSchedulerTest, DueCallsRunEarliestFirstThenInTheOrderTheyWereScheduled) {
    auto& c = world.Add<Caller>("c");
    // All come due in the third frame (t = 0.05).
    c.Invoke("B", 0.04f);
    c.Invoke("A", 0.035f);
    // Same due time as the A above, so the order of scheduling decides and A runs first.
    c.Invoke("Again", 0.035f);
    c.Invoke("StopB", 0.01f);  // runs first, in frame 1, and cancels B before it comes due
    // Scheduled before any frame has run, so the cancel in StopB takes this B as well as the one
    // at 0.04.
    c.Invoke("B", 0.045f);
    world.Step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"StopB"}));
    EXPECT_FALSE(c.IsInvoking("B"));
    EXPECT_TRUE(c.IsInvoking("A"));
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"StopB", "A", "Again"}));
    world.Step();
    // The last A is the one Again asked for with no delay in frame 3. It runs in frame 4.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"StopB", "A", "Again", "A"}));
    EXPECT_EQ(world.runtime().Invokes().PendingCount(), 0u);
}

TEST_F(InvokeSchedulerTest, RepeatingCallsKeepTheirCadenceAndStandStillAtTimeScaleZero) {
    auto& c = world.Add<Caller>("c");
    c.InvokeRepeating("A", 0.1f, 0.25f);
    world.Advance(1.0);  // t = 0.1, 0.35, 0.6, 0.85
    EXPECT_EQ(g_calls.size(), 4u);
    Time::SetTimeScale(0);
    world.Advance(1.0);
    EXPECT_EQ(g_calls.size(), 4u);
    Time::SetTimeScale(1);
    // Game time stood still at 1.0 and now reaches 1.2, which passes 1.1 (0.85 + 0.25) but not
    // 1.35.
    world.Advance(0.2);  // 1.1 is due
    EXPECT_EQ(g_calls.size(), 5u);
    // Without a name it drops every pending call of this behaviour, so the count below falls to
    // zero.
    c.CancelInvoke();
    world.Advance(1.0);
    EXPECT_EQ(g_calls.size(), 5u);
    EXPECT_EQ(world.runtime().Invokes().PendingCount(), 0u);
}

TEST_F(InvokeSchedulerTest, CallsOfDestroyedBehavioursNeitherRunNorPileUp) {
    for (int i = 0; i < 300; ++i) {
        auto& c = world.Add<Caller>("gone");
        c.Invoke("A", 1e6f);
        c.InvokeRepeating("B", 0.0f, 1.0f);
        Object::DestroyImmediate(&c.GetGameObject());
    }
    auto& kept = world.Add<Caller>("kept");
    kept.tag = "kept";
    kept.Invoke("A", 0.01f);
    world.Step(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"keptA"}));
    // The long calls of the destroyed ones are swept out as more calls come in.
    for (int i = 0; i < 200; ++i) kept.Invoke("B", 1e6f);
    // The loop left 600 calls of destroyed objects, and 200 live ones were added. A limit of 400
    // therefore allows some stale calls to remain but not all of them.
    EXPECT_LE(world.runtime().Invokes().PendingCount(), 400u);
}

}  // namespace
}  // namespace engine::testing
