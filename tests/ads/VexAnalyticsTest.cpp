// The analytics sink: name normalisation, the log line and the trace record.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "ads/AdsTypes.h"
#include "ads/VexAnalytics.h"
#include "tests/common/World.h"

using VexAds::VexAnalytics;

namespace {

struct FilterCase {
    std::string in, out;
};

// GoogleTest finds this overload through the namespace of FilterCase and uses it to name the
// parameter. The quotes make a leading space or an empty input visible.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << "'" << c.in << "'"; }

class Filter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Filter, NormalisesEventNames) { EXPECT_EQ(VexAnalytics::Filter(GetParam().in), GetParam().out); }

// In " 12.Level Done!" the leading space, digits and dot are dropped, the inner space becomes an
// underscore and so does the "!", giving "Level_Done_". A run of other characters yields one
// underscore, while spaces yield one each: "a--b  c" gives "a_b__c". Digits go only at the start,
// so "-5 ads" keeps its 5 behind the replaced dash.
INSTANTIATE_TEST_SUITE_P(Table, Filter,
                         ::testing::Values(FilterCase{"Hide_Banner", "Hide_Banner"},
                                           FilterCase{"Image InhouseAd Inhouse Clicked", "Image_InhouseAd_Inhouse_Clicked"},
                                           FilterCase{"BannerType 2", "BannerType_2"}, FilterCase{" 12.Level Done!", "Level_Done_"},
                                           FilterCase{"12.3.4", ""}, FilterCase{"Level3Completed", "Level3Completed"},
                                           FilterCase{"a--b  c", "a_b__c"}, FilterCase{"é!x", "_x"}, FilterCase{"", ""},
                                           FilterCase{"-5 ads", "_5_ads"}));

TEST(VexAnalytics, LogScreenWritesTheFilteredNameToTheLogAndTheTrace) {
    engine::testing::World world;
    RegisterAdsTypes();
    world.Add<VexAnalytics>("Analytics");
    AdsManager::Analytics("Level 3 Completed!");
    EXPECT_TRUE(world.runtime().GetLog().Contains("Level_3_Completed_"));
    auto records = world.runtime().GetTrace().OfKind("analytics");
    // One call must leave exactly one record, carrying the filtered name and not the text passed
    // in.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["event"], "Level_3_Completed_");
    EXPECT_TRUE(records[0].contains("frame"));
    EXPECT_TRUE(records[0].contains("time"));
}

TEST(VexAnalytics, FirstInstanceStaysUntilItIsDestroyed) {
    engine::testing::World world;
    auto& first = world.Add<VexAnalytics>("A");
    world.Add<VexAnalytics>("B");
    EXPECT_EQ(VexAnalytics::Instance(), &first);
    engine::Object::DestroyImmediate(&first.GetGameObject());
    // B is still alive but is not promoted when the first goes. The place stays empty until a new
    // component is added, which is why C gets it.
    EXPECT_EQ(VexAnalytics::Instance(), nullptr);
    auto& third = world.Add<VexAnalytics>("C");
    EXPECT_EQ(VexAnalytics::Instance(), &third);
}

}  // namespace
