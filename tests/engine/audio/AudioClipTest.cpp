/*
 * Checks AudioClip in two ways: silent clips made in code with AudioClip::Create, and WAV files
 * loaded by name through a scene. The second test writes a valid and a broken file to a temporary
 * content directory, loads a scene whose AudioSource names the valid one, then asks Resources for
 * the broken one directly.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/scene/Resources.h"
#include "tests/common/World.h"
#include "tests/engine/audio/WavBuilder.h"

namespace engine {
namespace {

TEST(AudioClip, SilentClipHasTheLengthAsked) {
    // The length is given in frames: 22050 frames at 44100 Hz last 0.5 s, and two channels make
    // 44100 stored samples.
    auto clip = AudioClip::Create("gap", 22050, 2, 44100);
    EXPECT_EQ(clip->name(), "gap");
    EXPECT_EQ(clip->samples(), 22050);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->Data().size(), 44100u);
    EXPECT_TRUE(std::all_of(clip->Data().begin(), clip->Data().end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_THROW(AudioClip::Create("bad", 10, 0, 44100), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("bad", 10, 1, 0), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("bad", -1, 1, 8000), std::invalid_argument);
}

TEST(AudioClip, SceneFieldLoadsAWavResourceByName) {
    const auto dir = std::filesystem::temp_directory_path() / "tallowby-audio-resources";
    std::filesystem::create_directories(dir / "resources" / "sfx");
    testing::WavBuilder w;
    w.rate = 4000;
    // WavBuilder takes raw bytes here, two for each 16-bit sample.
    w.samples.assign(4000 * 2, 0);  // 1 s of 16-bit mono
    auto bytes = w.Build();
    std::ofstream(dir / "resources" / "sfx" / "jump.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(dir / "resources" / "sfx" / "broken.wav") << "not a wav";
    {
        // The world lives in an inner block so that it is gone before its content directory is
        // deleted.
        testing::WorldOptions options;
        options.contentDir = dir;
        testing::World world(options);
        RegisterAudioTypes();
        world.LoadJson(R"({"objects": [{"id": "p", "name": "Player",
            "components": [{"type": "AudioSource", "clip": "sfx/jump", "volume": 0.5, "pitch": 1.2, "playOnAwake": false}]}]})");
        auto* source = world.Find("Player")->GetComponent<AudioSource>();
        ASSERT_NE(source->clip, nullptr);
        // The clip is named after the last part of the resource path, without folder or extension.
        EXPECT_EQ(source->clip->name(), "jump");
        EXPECT_FLOAT_EQ(source->clip->length(), 1.0f);
        EXPECT_FLOAT_EQ(source->pitch, 1.2f);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(Resources::Load<AudioClip>("sfx/broken"), nullptr);
        EXPECT_TRUE(world.runtime().GetLog().Contains("resource 'sfx/broken' could not be read: WAV 'broken': not a RIFF WAVE file"));
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
