/*
 * Checks that a requested quality level is clamped to 0 to 2 with one log entry when it was out of
 * range, that a restart brings back the default, and that each level describes its own render
 * scale and sample count.
 */
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include "tests/common/World.h"

namespace engine {
namespace {

TEST(QualitySettings, LevelsClampAndLastForOneRun) {
    testing::World world;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kDefaultLevel);
    struct Case {
        int asked, got;
        bool warned;
    } cases[] = {{0, 0, false}, {1, 1, false}, {2, 2, false}, {-1, 0, true}, {3, 2, true}, {1000, 2, true}};
    for (auto& c : cases) {
        // Emptied each round so that the count below belongs to this request alone.
        world.runtime().GetLog().Clear();
        QualitySettings::SetQualityLevel(c.asked);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.got) << c.asked;
        EXPECT_EQ(world.runtime().GetLog().Entries().size(), c.warned ? 1u : 0u) << c.asked;
    }
    QualitySettings::SetQualityLevel(0);
    world.Restart();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kDefaultLevel);
}

TEST(QualitySettings, LevelsGoFromHalfResolutionToMultisampling) {
    auto low = QualitySettings::Describe(0), medium = QualitySettings::Describe(1), high = QualitySettings::Describe(2);
    EXPECT_STREQ(low.name, "Low");
    EXPECT_FLOAT_EQ(low.renderScale, 0.5f);
    EXPECT_EQ(low.msaaSamples, 0);
    EXPECT_FLOAT_EQ(medium.renderScale, 1.0f);
    EXPECT_EQ(medium.msaaSamples, 0);
    EXPECT_FLOAT_EQ(high.renderScale, 1.0f);
    EXPECT_EQ(high.msaaSamples, 4);
    // Describing clamps too: 9 is answered with the top level, 2.
    EXPECT_STREQ(QualitySettings::Describe(9).name, "High");
}

}  // namespace
}  // namespace engine
