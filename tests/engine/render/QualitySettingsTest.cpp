/*
 * Checks how a chosen quality level becomes the settings used for drawing. The choice, the
 * pipeline asset and the device cap are state of the current run, so the tests that change them
 * create a world first and restart it to see them reset. Describe looks up a level's own values,
 * while Current combines choice, asset and cap.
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
        // Cleared on each pass, so the count below belongs to this one call: a level out of range
        // logs a single entry, one in range none.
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
    // Describe clamps as well: 9 is read as the highest level.
    EXPECT_STREQ(QualitySettings::Describe(9).name, "High");
}

TEST(QualitySettings, ADeviceCapDrawsHigherLevelsAsTheCapForOneRun) {
    testing::World world;
    QualitySettings::SetRenderPipeline(QualitySettings::RenderPipelineAsset{1.5f, 8});
    QualitySettings::SetDeviceLevelCap(0);
    struct Case {
        int chosen;
        float scale;
        int samples, shadowMap;
    } cases[] = {
        {2, 0.5f, 0, 0},  // drawn as Low: the asset authored for High does not apply
        {1, 0.5f, 0, 0},
        {0, 1.5f, 8, 0},  // at or below the cap the asset applies as before
    };
    // The cap changes what is drawn, not what is chosen. Choice 2 is above cap 0, so Low's scale
    // 0.5 and no multisampling apply. Choice 0 is not, so the asset's 1.5 and 8 do, while the
    // shadow map size still comes from the level.
    for (const auto& c : cases) {
        QualitySettings::SetQualityLevel(c.chosen);
        const auto drawn = QualitySettings::Current();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.chosen) << "the choice is kept";
        EXPECT_FLOAT_EQ(drawn.renderScale, c.scale) << c.chosen;
        EXPECT_EQ(drawn.msaaSamples, c.samples) << c.chosen;
        EXPECT_EQ(drawn.shadowMapSize, c.shadowMap) << c.chosen;
    }
    QualitySettings::SetDeviceLevelCap(7);
    EXPECT_EQ(QualitySettings::deviceLevelCap(), 2);
    world.Restart();
    EXPECT_FALSE(QualitySettings::deviceLevelCap().has_value());
}

}  // namespace
}  // namespace engine
