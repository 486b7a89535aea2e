/*
 * Checks the listener-wide pause and volume, which are reached through static functions yet last
 * no longer than the world that is running. The first test follows three sources through a pause
 * in ticks of 0.25 s; the second starts one world after another to see that nothing is carried
 * over.
 */
#include "engine/audio/AudioListener.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "tests/common/World.h"

namespace engine {
namespace {

TEST(AudioListener, PauseFreezesEveryPlaybackUntilLifted) {
    testing::World world;
    auto clip = AudioClip::Create("music", 8000, 1, 8000);  // 1 s
    auto& music = world.Add<AudioSource>("Music");
    auto& menu = world.Add<AudioSource>("Menu");
    music.playOnAwake = menu.playOnAwake = false;
    menu.ignoreListenerPause = true;
    music.clip = menu.clip = clip;
    music.Play();
    menu.Play();
    world.runtime().Tick(0.25);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    world.runtime().Tick(0.25);
    world.runtime().Tick(0.25);
    EXPECT_FLOAT_EQ(music.time(), 0.25f);
    // A source held by the listener still counts as playing; only its time stands still.
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(menu.time(), 0.75f);  // ignores the listener pause
    // Started during the pause: waits at its start.
    auto& late = world.Add<AudioSource>("Late");
    late.playOnAwake = false;
    late.PlayOneShot(clip);
    world.runtime().Tick(0.25);
    // Four ticks follow, which is exactly the clip's one second, so the late source has played
    // nothing during the pause.
    AudioListener::SetPause(false);
    world.runtime().Tick(0.25);
    EXPECT_FLOAT_EQ(music.time(), 0.5f);
    EXPECT_TRUE(late.isPlaying());
    world.runtime().Tick(0.25);
    world.runtime().Tick(0.25);
    world.runtime().Tick(0.25);
    EXPECT_FALSE(late.isPlaying());  // 1 s of play after the pause ended
}

TEST(AudioListener, PauseAndVolumeBelongToOneRun) {
    {
        // The first world must end before the second begins, as its end is what resets the two
        // settings.
        testing::World first;
        AudioListener::SetPause(true);
        AudioListener::SetVolume(0.3f);
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    }
    testing::World second;
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    // Values above 1 are clamped to 1.
    AudioListener::SetVolume(7.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

}  // namespace
}  // namespace engine
