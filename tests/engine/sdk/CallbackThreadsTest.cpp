// SDK callbacks posted from other threads, as a real network's UI thread does: handed over under
// a lock, delivered only on the main thread, none lost or reordered. Run under ThreadSanitizer by
// the tsan preset.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/sdk/AdNetworks.h"
#include "tests/common/World.h"

namespace engine::testing {
namespace {

sdk::SdkCallback Callback(std::function<void()> fire) {
    return {sdk::Network::LevelPlay, sdk::AdFormat::Rewarded, std::nullopt, "", "", std::move(fire)};
}

TEST(CallbackThreads, CallbacksFromOtherThreadsRunOnTheMainThreadInTheirOrder) {
    World world;
    auto& nets = sdk::AdNetworks::Current();
    const auto mainThread = std::this_thread::get_id();
    constexpr int kThreads = 3, kEach = 400;
    // Written by the callbacks only: a callback run off the main thread would race with the reads.
    std::vector<std::vector<int>> seen(kThreads);
    int offMain = 0;
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ++started;
            for (int i = 0; i < kEach; ++i)
                nets.Post(Callback([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[t].push_back(i);
                }));
        });
    // The main thread keeps running frames while the others post.
    while (started < kThreads) world.Step();
    for (int f = 0; f < 20; ++f) world.Step();
    for (auto& th : threads) th.join();
    world.Step(2);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(nets.Pending(), 0u);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

TEST(CallbackThreads, DelayCountsFromTheHandOverAndAFullQueueDropsWithAWarning) {
    World world;
    auto& nets = sdk::AdNetworks::Current();
    int delayed = 0, flood = 0;
    std::thread([&] { nets.Post(Callback([&] { ++delayed; }), 0.5); }).join();
    world.Step();
    EXPECT_EQ(delayed, 0);
    world.Advance(0.6);
    EXPECT_EQ(delayed, 1);

    std::thread([&] {
        for (std::size_t i = 0; i < sdk::AdNetworks::kInboxCapacity + 10; ++i) nets.Post(Callback([&] { ++flood; }));
    }).join();
    world.Step();
    EXPECT_EQ(flood, static_cast<int>(sdk::AdNetworks::kInboxCapacity));
    int warnings = 0;
    for (auto& e : world.runtime().GetLog().Entries())
        if (e.message == "Ad networks: callback queue full; 10 callbacks dropped") ++warnings;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace engine::testing
