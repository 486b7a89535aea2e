/*
 * Runs SdlAudioOutput with SDL's dummy driver and with a driver that does not exist, so no test
 * needs sound hardware. The first case feeds it through the mixer, the second calls Submit
 * directly, and both count warnings in the runtime's log. The queue length calculation is static
 * and is checked on its own with a table of frame periods.
 */
#include "engine/audio/SdlAudioOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/common/World.h"

namespace engine {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Keeps the name pointer without copying the text, so the name must outlive this object; the
    // tests pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An unset variable is told apart from an empty one, and is removed again rather than set
        // to nothing.
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

int Warnings(const Log& log) {
    int n = 0;
    for (const LogEntry& e : log.Entries()) n += e.level == LogLevel::Warning;
    return n;
}

TEST(SdlAudioOutput, DummyDeviceOpensAndTakesTheMixedFrames) {
    // SDL picks its driver when audio starts, so this comes before the output is built. Being
    // declared first, it's also restored last.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    testing::World world;
    auto output = std::make_unique<SdlAudioOutput>();
    // SetOutput takes over the pointer below; this reference keeps the output readable afterwards.
    SdlAudioOutput& out = *output;
    ASSERT_TRUE(out.IsOpen());
    EXPECT_GT(out.frequency(), 0);
    EXPECT_EQ(Warnings(world.runtime().GetLog()), 0);

    world.runtime().Get<AudioMixer>().SetOutput(std::move(output));
    auto& source = world.Add<AudioSource>("Radio");
    source.playOnAwake = false;
    source.clip = std::make_shared<AudioClip>("hum", 22050, 1, std::vector<std::int16_t>(22050, 12000));
    source.Play();
    world.Step();
    ASSERT_EQ(out.LastSubmitted().size(), 1u);
    const std::int64_t first = out.FramesQueued();
    EXPECT_GT(first, 0);
    // The device may already have taken some of the queued frames.
    EXPECT_LE(out.PendingFrames(), first);
    world.Step(3);
    EXPECT_TRUE(out.IsOpen());
    EXPECT_GE(out.FramesQueued(), first);
    // One submit for the first step and three for the next.
    EXPECT_EQ(out.SubmitCount(), 4);
    EXPECT_EQ(Warnings(world.runtime().GetLog()), 0);
}

TEST(SdlAudioOutput, WithoutADeviceWarnsOnceAndStaysSilent) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testing::World world;
    SdlAudioOutput out;
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(out.frequency(), 0);
    ASSERT_EQ(Warnings(world.runtime().GetLog()), 1);

    VoiceState v;
    v.id = 7;
    v.clip = AudioClip::Create("tick", 100, 1, 8000);
    for (int i = 0; i < 3; ++i) out.Submit({v});
    // Still the one warning from construction: submitting without a device adds none.
    EXPECT_EQ(Warnings(world.runtime().GetLog()), 1);
    EXPECT_EQ(out.SubmitCount(), 3);
    ASSERT_EQ(out.LastSubmitted().size(), 1u);
    EXPECT_EQ(out.LastSubmitted()[0].id, 7);
    EXPECT_EQ(out.FramesQueued(), 0);
    EXPECT_EQ(out.PendingFrames(), 0);
}

// The target is 2.5 frame periods, at least two device buffers and at most a quarter second. At 60
// Hz, 48000 / 60 x 2.5 = 2000; at 240 Hz that gives 500, so 2 x 512 = 1024 wins. A negative or NaN
// period falls back to the two buffers.
TEST(SdlAudioOutput, QueueHoldsAFewFramesOfTheGame) {
    struct Case {
        double period;
        int frequency, deviceBuffer;
        int frames;
    } cases[] = {
        {1.0 / 60, 48000, 512, 2000},   // two and a half frames
        {1.0 / 30, 44100, 512, 3675},
        {1.0 / 240, 48000, 512, 1024},  // at least two device buffers
        {2.0, 48000, 512, 12000},       // a hitch is capped at a quarter second
        {-1.0, 48000, 256, 512},
        {std::numeric_limits<double>::quiet_NaN(), 48000, 512, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "period " << c.period << " at " << c.frequency);
        EXPECT_EQ(SdlAudioOutput::TargetQueueFrames(c.period, c.frequency, c.deviceBuffer), c.frames);
    }
}

}  // namespace
}  // namespace engine
