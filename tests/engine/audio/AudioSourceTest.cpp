/*
 * Plays AudioSource components through the AudioMixer of a test world and checks what comes out.
 * Each test sets fields on a source, starts it, moves time on with Frame and then reads the
 * source's own state, the mixer's log of played clips or its live voices. The log keeps one entry
 * per accepted play, while VoiceCount tells what is sounding now, so a test picks the one that
 * answers its question.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SilentAudioOutput.h"
#include "tests/common/World.h"

namespace engine {
namespace {

struct AudioSourceTest : ::testing::Test {
    // Sources start by themselves on enable unless told not to, as PlayOnAwakeStartsOnEveryEnable
    // shows; clearing the flag leaves each test to start playback itself.
    void SetUp() override { source.playOnAwake = false; }
    // A quarter second is exact in binary, so positions add up without rounding error.
    void Frame(double dt = 0.25) { world.runtime().Tick(dt); }
    AudioMixer& mixer() { return world.runtime().Get<AudioMixer>(); }

    // Must be declared before source, which is created inside it: members are initialised in
    // declaration order.
    testing::World world;
    std::shared_ptr<AudioClip> second = AudioClip::Create("tick", 44100, 1, 44100);      // 1 s
    // The count is per channel: 11025 / 22050 Hz gives 0.5 s although the clip is stereo.
    std::shared_ptr<AudioClip> step = AudioClip::Create("footstep", 11025, 2, 22050);  // 0.5 s
    AudioSource& source = world.Add<AudioSource>("Player");
};

TEST_F(AudioSourceTest, OneShotIsLoggedWithItsPitchVolumeAndSource) {
    source.pitch = 0.85f;
    source.volume = 0.5f;
    source.PlayOneShot(step, 0.6f);
    ASSERT_EQ(mixer().PlayedClips().size(), 1u);
    const PlayedClip& rec = mixer().PlayedClips()[0];
    EXPECT_EQ(rec.clip, "footstep");
    EXPECT_FLOAT_EQ(rec.pitch, 0.85f);
    // Source volume times the one-shot's own scale: 0.5 x 0.6.
    EXPECT_FLOAT_EQ(rec.volume, 0.3f);
    EXPECT_TRUE(rec.oneShot);
    EXPECT_EQ(rec.sourceName, "Player");
    EXPECT_EQ(rec.source.Get(), &source.GetGameObject());
    EXPECT_TRUE(source.isPlaying());
    // A one-shot plays on top of the main clip and does not replace another one-shot.
    source.clip = second;
    source.Play();
    source.PlayOneShot(step);
    // The first footstep, the main clip and the second footstep; no frame has passed, so none has
    // ended.
    EXPECT_EQ(mixer().VoiceCount(), 3u);
    EXPECT_FALSE(mixer().PlayedClips()[1].oneShot);
}

TEST_F(AudioSourceTest, PlaysForTheClipLengthAtItsPitchThenStops) {
    source.clip = second;
    source.pitch = 2.0f;  // a 1 s clip lasts 0.5 s
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    // 0.25 s at pitch 2 moves the position by 0.5 s; the next frame reaches 1.0, the end, and the
    // position returns to 0.
    Frame();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.5f);
    Frame();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, PlaybackRunsOnRealTimeNotGameTime) {
    // On game time the position would be only 0.000025 after this frame.
    world.runtime().GetClock().timeScale = 0.0001f;
    source.clip = second;
    source.Play();
    Frame();
    EXPECT_FLOAT_EQ(source.time(), 0.25f);
}

TEST_F(AudioSourceTest, StopPauseAndSeek) {
    source.clip = second;
    source.Play();
    source.PlayOneShot(step);
    Frame();
    source.Pause();
    // A one-shot alone keeps isPlaying true, so false here means that Pause held the footstep as
    // well.
    EXPECT_FALSE(source.isPlaying());
    Frame();
    EXPECT_FLOAT_EQ(source.time(), 0.25f);  // paused where it was
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    source.SetTime(0.9f);
    Frame();
    // The footstep has played its second 0.25 s by now too, so nothing keeps the source playing.
    EXPECT_FALSE(source.isPlaying());  // 0.9 + 0.25 is past the end
    source.Play();
    source.PlayOneShot(step);
    source.Stop();  // one-shots fall silent too
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(mixer().VoiceCount(), 0u);
    // A time set while stopped is where the next Play starts.
    source.SetTime(0.75f);
    source.Play();
    EXPECT_FLOAT_EQ(source.time(), 0.75f);
}

TEST_F(AudioSourceTest, LoopingClipWrapsUntilStopped) {
    source.clip = step;
    source.loop = true;
    source.Play();
    for (int i = 0; i < 9; ++i) Frame(0.1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.4f, 1e-5);  // 0.9 s into a 0.5 s loop
    // Clearing loop acts on the voice already playing: the next 0.1 s takes it from 0.4 to the end
    // at 0.5.
    source.loop = false;
    Frame(0.1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourceRefusesToPlayAndFallsSilent) {
    source.clip = second;
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    source.PlayOneShot(step);
    EXPECT_FALSE(source.isPlaying());
    // Only the first Play counts; the two refused calls leave a message in the log but no played
    // clip.
    EXPECT_EQ(mixer().PlayedClips().size(), 1u);
    EXPECT_TRUE(world.runtime().GetLog().Contains("AudioSource on 'Player': cannot play while disabled or inactive"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEveryEnable) {
    auto& go = world.Create("Music");
    // Inactive first, so that the clip is in place before the component is enabled for the first
    // time.
    go.SetActive(false);
    auto& music = go.AddComponent<AudioSource>();
    music.clip = second;
    go.SetActive(true);
    EXPECT_TRUE(music.isPlaying());
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(mixer().PlayedClips().size(), 2u);
}

TEST_F(AudioSourceTest, DestroyedSourceStopsItsVoices) {
    source.clip = second;
    source.Play();
    Object::Destroy(&source.GetGameObject());
    // Destroy takes effect during the frame. The 1 s clip is only 0.25 s in, so it can't have
    // ended by itself.
    Frame();
    EXPECT_EQ(mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, OutputIsGivenEveryVoiceAtTheEndOfTheFrame) {
    source.clip = second;
    source.volume = 0.5f;
    source.Play();
    auto* out = dynamic_cast<SilentAudioOutput*>(&mixer().Output());
    ASSERT_NE(out, nullptr);
    Frame();
    ASSERT_EQ(out->LastSubmitted().size(), 1u);
    EXPECT_DOUBLE_EQ(out->LastSubmitted()[0].position, 0.25);
    EXPECT_FLOAT_EQ(out->LastSubmitted()[0].volume, 0.5f);
    // Muting changes the volume handed to the output, not the voice, which is still submitted.
    source.mute = true;
    Frame();
    EXPECT_FLOAT_EQ(out->LastSubmitted()[0].volume, 0.0f);
    EXPECT_TRUE(source.isPlaying());  // muted sources play on
}

}  // namespace
}  // namespace engine
