#include "engine/fx/ParticleSystem.h"

#include <gtest/gtest.h>

#include "app/Types.h"
#include "tests/common/World.h"

namespace engine {
namespace {

// A muzzle flash is a burst: played once it emits for its duration and then stops by itself;
// a looping system keeps going.
TEST(ParticleSystem, AOneShotSystemStopsAfterItsDurationALoopingOneKeepsGoing) {
    testing::World world;
    RegisterAllTypes();
    struct Case {
        bool looping;
        bool playingAfter;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        auto& ps = world.Create(c.looping ? "Loop" : "Burst").AddComponent<ParticleSystem>();
        ps.looping = c.looping;
        ps.duration = 0.1f;
        ps.rateOverTime = 600;
        ps.lifetime = 0.1f;
        world.Step();
        ps.Play();
        world.Advance(0.05);
        EXPECT_TRUE(ps.isPlaying());
        EXPECT_GT(ps.particleCount(), 0);
        world.Advance(0.5);
        EXPECT_EQ(ps.isPlaying(), c.playingAfter) << c.looping;
        EXPECT_EQ(ps.particleCount() > 0, c.playingAfter) << c.looping;
        ps.Play();  // a burst starts again on every play
        world.Step();
        EXPECT_TRUE(ps.isPlaying());
    }
}

}  // namespace
}  // namespace engine
