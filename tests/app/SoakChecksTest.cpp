#include "app/SoakChecks.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "persistence/DataManager.h"
#include "tests/common/World.h"

namespace {

using engine::testing::World;

bool Reports(const SoakChecks& c, const std::string& text) {
    for (const auto& p : c.Problems())
        if (p.find(text) != std::string::npos) return true;
    return false;
}

// Runs `seconds` of frames, checking after each.
void Frames(World& world, SoakChecks& checks, double seconds, double& now) {
    for (double end = now + seconds; now < end; now += 1.0 / 60.0) {
        world.Step();
        checks.Check(world.runtime(), now);
    }
}

TEST(SoakChecks, TimeHeldWithNothingHoldingItIsReportedOnceAfterFiveSeconds) {
    struct Case {
        const char* holder;  // an active object of this name, or none
        bool reported;
    };
    for (const Case c : {Case{nullptr, true}, Case{"PausedPanel", false}, Case{"LoadingPanel", false}}) {
        SCOPED_TRACE(c.holder ? c.holder : "nothing");
        World world;
        world.LoadJson(R"({"objects": []})", "Soak");
        if (c.holder) world.Create(c.holder);
        SoakChecks checks;
        double now = 0;
        engine::Time::SetTimeScale(0);
        Frames(world, checks, 4.9, now);
        EXPECT_TRUE(checks.Problems().empty());
        Frames(world, checks, 6.0, now);
        EXPECT_EQ(Reports(checks, "the time scale stayed at"), c.reported);
        EXPECT_LE(checks.Problems().size(), 1u);
    }
}

TEST(SoakChecks, NegativeCashAndFailedWritesAreReported) {
    World world;
    world.LoadJson(R"({"objects": []})", "Soak");
    auto& dm = world.Create("DataManager").AddComponent<DataManager>();
    world.Step();
    world.runtime().GetLog().Clear();  // the manager's note that the test world has no default record
    SoakChecks checks;
    double now = 0;
    Frames(world, checks, 0.1, now);
    EXPECT_TRUE(checks.Problems().empty()) << ::testing::PrintToString(checks.Problems());
    dm.Data->Cash = -5;
    world.runtime().GetLog().Write(engine::LogLevel::Error, "Save failed: cannot write X: No space left on device");
    Frames(world, checks, 0.1, now);
    EXPECT_TRUE(Reports(checks, "cash is negative"));
    EXPECT_TRUE(Reports(checks, "a save or preference write failed: Save failed"));
}

TEST(SoakChecks, ErrorsAreFoundWhateverTheLogDroppedOrClearedBefore) {
    World world;
    world.LoadJson(R"({"objects": []})", "Soak");
    auto& log = world.runtime().GetLog();
    SoakChecks checks;
    double now = 0;
    for (int i = 0; i < 30; ++i) log.Write(engine::LogLevel::Info, "noise " + std::to_string(i));
    Frames(world, checks, 0.1, now);
    // A cleared log starts again with fewer lines than the checks looked at.
    log.Clear();
    log.Write(engine::LogLevel::Error, "preferences: cannot write prefs.db: disk I/O error");
    for (int i = 0; i < 40; ++i) log.Write(engine::LogLevel::Info, "more noise " + std::to_string(i));
    Frames(world, checks, 0.1, now);
    EXPECT_TRUE(Reports(checks, "a save or preference write failed: preferences: cannot write prefs.db"))
        << ::testing::PrintToString(checks.Problems());

    // A frame that writes more than the log holds: the error at its end is still found, and the
    // lines dropped before any check saw them are counted.
    for (std::size_t i = 0; i < engine::Log::kMaxEntries + 100; ++i) log.Write(engine::LogLevel::Info, "flood");
    log.Write(engine::LogLevel::Error, "Save failed: cannot write Pellworth.Data: No space left on device");
    Frames(world, checks, 1.0 / 60.0, now);
    EXPECT_TRUE(Reports(checks, "a save or preference write failed: Save failed: cannot write Pellworth.Data"));
    EXPECT_EQ(checks.LogLinesMissed(), 101u);  // kMaxEntries + 101 lines written, kMaxEntries held
}

}  // namespace
