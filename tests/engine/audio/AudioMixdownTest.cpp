/*
 * Checks AudioMixdown, which turns the mixer's list of voices into interleaved stereo float
 * samples. A test calls Update with the current voices, the number of output frames heard since
 * the last Update and a tolerance in seconds, then Mix for a number of frames. The mixdown keeps
 * its own cursor for each voice id, and much of the file is about when that cursor runs on by
 * itself and when it follows the mixer. The remaining tests cover volume, pitch, looping,
 * resampling and clamping.
 */
#include "engine/audio/AudioMixdown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace engine {
namespace {

constexpr int kRate = 48000;
// In seconds: how far a submitted position may lie from the expected one before it counts as a
// seek.
constexpr double kTolerance = 0.02;

// Samples are interleaved, one per channel for each frame.
std::shared_ptr<AudioClip> Clip(std::vector<std::int16_t> data, int channels = 1, int frequency = kRate) {
    return std::make_shared<AudioClip>("clip", frequency, channels, std::move(data));
}

std::shared_ptr<AudioClip> Constant(int frames, std::int16_t value) {
    return Clip(std::vector<std::int16_t>(static_cast<std::size_t>(frames), value));
}

// The id is what ties a voice to its cursor from one Update to the next, so voices that sound
// together need different ids.
VoiceState Voice(std::shared_ptr<AudioClip> clip, float volume = 1, float pitch = 1, bool loop = false, int id = 1) {
    VoiceState v;
    v.id = id;
    v.clip = std::move(clip);
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
    return v;
}

// Frames up to the last one that is not silent.
int SoundingFrames(const std::vector<float>& out) {
    // Here f is a count of frames, so frame f - 1 is examined, at 2f - 2 and 2f - 1. Stopping at 0
    // keeps the unsigned index from wrapping, and fully silent output gives 0.
    for (std::size_t f = out.size() / 2; f > 0; --f)
        if (out[2 * f - 2] != 0 || out[2 * f - 1] != 0) return static_cast<int>(f);
    return 0;
}

TEST(AudioMixdown, PlaysEachChannelAtTheVoiceVolume) {
    struct Case {
        const char* name;
        std::vector<std::int16_t> frame;  // one frame, repeated
        int channels;
        float volume;
        float left, right;
    } cases[] = {
        {"mono on both sides at half volume", {16384}, 1, 0.5f, 0.25f, 0.25f},
        {"stereo keeps its sides", {16384, -8192}, 2, 1.0f, 0.5f, -0.25f},
        {"four channels play the front pair", {8192, -16384, 32767, 32767}, 4, 1.0f, 0.25f, -0.5f},
        {"muted", {16384}, 1, 0.0f, 0.0f, 0.0f},
        {"a volume that is not a number is silence", {16384}, 1, std::numeric_limits<float>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int16_t> data;
        for (int f = 0; f < 100; ++f) data.insert(data.end(), c.frame.begin(), c.frame.end());
        AudioMixdown mix(kRate);
        mix.Update({Voice(Clip(data, c.channels), c.volume)}, 0, kTolerance);
        const auto out = mix.Mix(150);
        // The very first frame already has the full value: a new voice is not faded in.
        EXPECT_FLOAT_EQ(out[0], c.left);
        EXPECT_FLOAT_EQ(out[1], c.right);
        EXPECT_FLOAT_EQ(out[2 * 98], c.left);
        EXPECT_FLOAT_EQ(out[2 * 98 + 1], c.right);
        // The clip has ended: nothing after its last frame.
        for (std::size_t i = 2 * 100; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "sample " << i;
    }
}

TEST(AudioMixdown, PitchIsThePlaybackRate) {
    struct Case {
        float pitch;
        // A clip of 1000 frames sounds for 1000 / pitch frames. A pitch of zero or infinity has no
        // usable rate and gives silence.
        int frames;
    } cases[] = {{1.0f, 1000}, {2.0f, 500}, {0.5f, 2000}, {0.0f, 0}, {std::numeric_limits<float>::infinity(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch);
        AudioMixdown mix(kRate);
        mix.Update({Voice(Constant(1000, 16384), 1, c.pitch)}, 0, kTolerance);
        EXPECT_EQ(SoundingFrames(mix.Mix(3000)), c.frames);
    }
}

TEST(AudioMixdown, LoopingWrapsToTheStart) {
    std::vector<std::int16_t> ramp;
    for (int i = 1; i <= 10; ++i) ramp.push_back(static_cast<std::int16_t>(i * 1000));
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        AudioMixdown mix(kRate);
        mix.Update({Voice(Clip(ramp), 1, 1, loop)}, 0, kTolerance);
        const auto out = mix.Mix(25);
        for (int f = 0; f < 25; ++f) {
            const float expected = (loop || f < 10) ? static_cast<float>(ramp[static_cast<std::size_t>(f % 10)]) / 32768.0f : 0.0f;
            ASSERT_FLOAT_EQ(out[static_cast<std::size_t>(2 * f)], expected) << "frame " << f;
        }
        // At half speed the frame between the last and the first is blended from both when looping.
        AudioMixdown slow(kRate);
        slow.Update({Voice(Clip(ramp), 1, 0.5f, loop)}, 0, kTolerance);
        const auto half = slow.Mix(21);
        // At half speed output frame 19 lies at 9.5 in the clip. Looping blends 10000 with the
        // first sample, 1000, to 5500; played once, it blends 10000 with silence to 5000. Frame 20
        // lies at 10, which is the start again or past the end.
        EXPECT_FLOAT_EQ(half[2 * 19], (loop ? (10000 + 1000) / 2 : 10000 / 2) / 32768.0f);
        EXPECT_FLOAT_EQ(half[2 * 20], loop ? 1000 / 32768.0f : 0.0f);
        // Cut in two, the output is the same: the cursor carries over between calls.
        AudioMixdown split(kRate);
        split.Update({Voice(Clip(ramp), 1, 1, loop)}, 0, kTolerance);
        auto first = split.Mix(7);
        const auto second = split.Mix(18);
        first.insert(first.end(), second.begin(), second.end());
        EXPECT_EQ(first, out);
    }
}

TEST(AudioMixdown, VoicesAddAndTheSumIsClamped) {
    struct Case {
        std::int16_t a, b;
        // Each sample is 1/32768 of its value, so 24576 is 0.75 and two of them would sum to 1.5
        // before the clamp.
        float expected;
    } cases[] = {
        {8192, 8192, 0.5f}, {24576, 24576, 1.0f}, {-24576, -24576, -1.0f}, {24576, -8192, 0.5f}, {32767, -32768, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " + " << c.b);
        AudioMixdown mix(kRate);
        mix.Update({Voice(Constant(10, c.a), 1, 1, false, 1), Voice(Constant(10, c.b), 1, 1, false, 2)}, 0, kTolerance);
        const auto out = mix.Mix(5);
        // 32767 and -32768 do not cancel exactly but leave about -0.00003, which the tolerance
        // allows for.
        EXPECT_NEAR(out[4], c.expected, 1e-4);
        EXPECT_NEAR(out[5], c.expected, 1e-4);
    }
}

TEST(AudioMixdown, PausedVoiceIsSilentAndKeepsItsPlace) {
    std::vector<std::int16_t> ramp;
    for (int i = 1; i <= 100; ++i) ramp.push_back(static_cast<std::int16_t>(i * 100));
    auto clip = Clip(ramp);
    VoiceState v = Voice(clip);
    // Positions are in seconds, so this is frame 10 of the clip.
    v.position = 10.0 / kRate;
    v.paused = true;
    AudioMixdown mix(kRate);
    mix.Update({v}, 0, kTolerance);
    const auto paused = mix.Mix(50);
    EXPECT_EQ(SoundingFrames(paused), 0);
    EXPECT_DOUBLE_EQ(mix.CursorOf(1), 10.0 / kRate);

    // The mixer held it too, however long the listener heard other things.
    v.paused = false;
    // A whole second was heard since the last Update. If the expected position had moved on for
    // the paused voice, the unchanged position would look like a seek back; instead the voice goes
    // on with ramp[10].
    mix.Update({v}, kRate, kTolerance);
    const auto resumed = mix.Mix(2);
    EXPECT_FLOAT_EQ(resumed[0], ramp[10] / 32768.0f);
    EXPECT_FLOAT_EQ(resumed[2], ramp[11] / 32768.0f);
}

TEST(AudioMixdown, ResamplingKeepsTheTonesFrequency) {
    struct Case {
        int clipRate, outputRate;
        double tone;
    } cases[] = {{22050, 48000, 440}, {48000, 44100, 1000}, {11025, 48000, 300}, {44100, 44100, 440}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clipRate << " -> " << c.outputRate);
        // One second of a sine a little off its zero crossings, so none falls on a sample.
        std::vector<std::int16_t> sine(static_cast<std::size_t>(c.clipRate));
        for (std::size_t i = 0; i < sine.size(); ++i)
            sine[i] = static_cast<std::int16_t>(
                std::lround(16000 * std::sin(2 * std::numbers::pi * c.tone * static_cast<double>(i) / c.clipRate + 0.1)));
        AudioMixdown mix(c.outputRate);
        mix.Update({Voice(Clip(sine, 1, c.clipRate))}, 0, kTolerance);
        // The extra 100 frames leave room to see that the sound stops after one second of output.
        const auto out = mix.Mix(c.outputRate + 100);
        EXPECT_NEAR(SoundingFrames(out), c.outputRate, 1);
        int crossings = 0;
        for (int f = 1; f < c.outputRate; ++f)
            crossings += (out[static_cast<std::size_t>(2 * f - 2)] < 0) != (out[static_cast<std::size_t>(2 * f)] < 0);
        // A sine changes sign twice in a cycle, so 440 Hz gives about 880 changes in the second;
        // the margin covers the ends of the clip.
        EXPECT_NEAR(crossings, 2 * c.tone, 2);
    }
}

TEST(AudioMixdown, FollowsTheMixerOnlyWhenItJumps) {
    // A 0.1 s clip; the mixdown renders 0.01 s between two lists from the mixer.
    struct Case {
        const char* name;
        bool loop;
        double before, after;  // submitted positions, seconds
        double cursor;         // where the mixdown goes on from
    } cases[] = {
        {"the mixer a little ahead keeps the own cursor", false, 0.0, 0.012, 0.01},
        {"the mixer a little behind keeps the own cursor", false, 0.0, 0.0, 0.01},
        {"a seek forward is taken over", false, 0.0, 0.05, 0.05},
        {"a seek back is taken over", false, 0.05, 0.0, 0.0},
        {"the mixer wrapping a loop is no seek", true, 0.095, 0.0052, 0.005},
        {"a seek in a loop is taken over", true, 0.095, 0.05, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = Constant(4800, 1000);
        VoiceState v = Voice(clip, 1, 1, c.loop);
        v.position = c.before;
        AudioMixdown mix(kRate);
        mix.Update({v}, 0, kTolerance);
        mix.Mix(480);
        v.position = c.after;
        mix.Update({v}, 480, kTolerance);
        EXPECT_NEAR(mix.CursorOf(1), c.cursor, 1e-9);
    }
}

TEST(AudioMixdown, ASeekKeepsTheLeadOfWhatIsQueued) {
    // Two frames of 10 ms queued, one heard: the cursor runs 10 ms ahead of the mixer, and a seek
    // moves it by the mixer's jump, so what is queued stays in step with what is heard.
    VoiceState v = Voice(Constant(4800, 1000));
    AudioMixdown mix(kRate);
    mix.Update({v}, 0, kTolerance);
    // 960 frames are rendered but 480 are reported as heard below, which leaves the 10 ms lead.
    mix.Mix(960);
    v.position = 0.01;
    mix.Update({v}, 480, kTolerance);
    EXPECT_NEAR(mix.CursorOf(1), 0.02, 1e-9);
    mix.Mix(480);
    v.position = 0.05;  // 0.03 s past where the mixer would be
    // The cursor stands at 0.03 and the mixer was expected at 0.02, so the jump of 0.03 s brings
    // the cursor to 0.06, still 10 ms ahead.
    mix.Update({v}, 480, kTolerance);
    EXPECT_NEAR(mix.CursorOf(1), 0.06, 1e-9);
}

TEST(AudioMixdown, VoicesComeAndGoWithTheMixersList) {
    auto clip = Constant(4800, 1000);
    AudioMixdown mix(kRate);
    mix.Update({Voice(clip, 1, 1, false, 1)}, 0, kTolerance);
    mix.Mix(480);
    // The same clip under a new id is a new start (a restart), not a jump of the old voice.
    VoiceState restarted = Voice(clip, 1, 1, false, 2);
    restarted.position = 0.03;
    mix.Update({restarted}, 0, kTolerance);
    EXPECT_EQ(mix.VoiceCount(), 1u);
    // The old id has left the list, so its voice is dropped, and asking for its cursor gives -1.
    EXPECT_EQ(mix.CursorOf(1), -1);
    EXPECT_DOUBLE_EQ(mix.CursorOf(2), 0.03);
    // A voice without a clip, or with an empty one, plays nothing and is not kept.
    VoiceState noClip = Voice(nullptr, 1, 1, false, 3);
    VoiceState empty = Voice(Constant(0, 0), 1, 1, false, 4);
    VoiceState badPosition = Voice(clip, 1, 1, false, 5);
    badPosition.position = std::numeric_limits<double>::quiet_NaN();
    mix.Update({noClip, empty, badPosition}, 0, kTolerance);
    // Only the voice with the bad position is left: a position that is not a number is taken as
    // the start of the clip.
    EXPECT_EQ(mix.VoiceCount(), 1u);
    EXPECT_DOUBLE_EQ(mix.CursorOf(5), 0.0);
    mix.Update({}, 0, kTolerance);
    EXPECT_EQ(mix.VoiceCount(), 0u);
    EXPECT_EQ(SoundingFrames(mix.Mix(10)), 0);
}

TEST(AudioMixdown, AVolumeChangeIsRampedNotStepped) {
    VoiceState v = Voice(Constant(10000, 16384), 1);
    AudioMixdown mix(kRate);
    mix.Update({v}, 0, kTolerance);
    // Lets the voice sound at full volume first, so the change below meets a voice already
    // playing.
    mix.Mix(10);
    v.volume = 0;
    mix.Update({v}, 0, kTolerance);
    const auto out = mix.Mix(AudioMixdown::kGainRampFrames + 10);
    // The constant clip gives 0.5 at full volume. The first frame must still be close to that,
    // later ones fall strictly, and the frame after the ramp is exactly silent.
    EXPECT_GT(out[0], 0.45f);
    for (int f = 1; f < AudioMixdown::kGainRampFrames; ++f)
        ASSERT_LT(out[static_cast<std::size_t>(2 * f)], out[static_cast<std::size_t>(2 * f - 2)]) << "frame " << f;
    EXPECT_EQ(out[2 * AudioMixdown::kGainRampFrames], 0.0f);
}

TEST(AudioMixdown, RefusesAnOutputRateThatIsNotPositive) {
    EXPECT_THROW(AudioMixdown(0), std::invalid_argument);
    EXPECT_THROW(AudioMixdown(-48000), std::invalid_argument);
}

}  // namespace
}  // namespace engine
