/*
 * Checks how the ads JSON block becomes AdSettings: what an absent key yields, how values given
 * for a network reach its formats, and which input is refused. The tests all go through
 * AdSettings::FromJson and share no state. They pin exact defaults, ranges and error wording, so a
 * change to one of these in the parser has to be made here too.
 */
#include <gtest/gtest.h>

#include "engine/sdk/SandboxSettings.h"

namespace engine::sdk {
namespace {

using Json = nlohmann::json;

// Holds the per-format defaults in one place, so that the test below can apply them to each format
// of both networks. The failure shares all default to 0, which means a misbehaving ad has to be
// asked for in the settings.
void ExpectDefaultFormat(const SandboxFormat& f) {
    EXPECT_DOUBLE_EQ(f.fill, 1.0);
    EXPECT_DOUBLE_EQ(f.loadSeconds, 0.5);
    EXPECT_DOUBLE_EQ(f.displayFailure, 0.0);
    EXPECT_EQ(f.viewer, Viewer::Watch);
    EXPECT_DOUBLE_EQ(f.watchSeconds, 5);
    EXPECT_DOUBLE_EQ(f.closeSeconds, 1);
    EXPECT_DOUBLE_EQ(f.clickSeconds, 1);
    EXPECT_DOUBLE_EQ(f.failures.rewardMissing, 0);
    EXPECT_DOUBLE_EQ(f.failures.rewardAfterClose, 0);
    EXPECT_DOUBLE_EQ(f.failures.rewardOnInstantClose, 0);
    EXPECT_DOUBLE_EQ(f.failures.closeOnBackground, 0);
    EXPECT_DOUBLE_EQ(f.failures.stallAfterHidden, 0);
    EXPECT_DOUBLE_EQ(f.failures.resumeAfterClose, 0);
}

TEST(SandboxSettings, EveryKeyIsOptionalWithTheDocumentedDefaults) {
    // Three depths of absence: no sandbox block, a block without networks, and networks that are
    // empty or hold an empty format. All must give the same result, so an empty object counts as
    // nothing set.
    for (const char* text : {R"({})", R"({"sandbox": {}})", R"({"sandbox": {"AppLovin": {}, "LevelPlay": {"rewarded": {}}}})"}) {
        SCOPED_TRACE(text);
        AdSettings s = AdSettings::FromJson(Json::parse(text));
        EXPECT_FALSE(s.configUrl.has_value());
        for (const SandboxNetwork* n : {&s.sandbox.appLovin, &s.sandbox.levelPlay}) {
            EXPECT_DOUBLE_EQ(n->initSeconds, 0.5);
            EXPECT_EQ(n->seed, 1u);
            EXPECT_DOUBLE_EQ(n->hiddenWindowSeconds, 1.0);
            // MediumRect() and AppOpen() fall back to mrec and interstitial here, because native
            // and appOpen are unset, as checked below.
            for (const SandboxFormat* f : {&n->interstitial, &n->rewarded, &n->banner, &n->mrec, &n->MediumRect(), &n->AppOpen()}) ExpectDefaultFormat(*f);
            EXPECT_FALSE(n->native.has_value());
            EXPECT_FALSE(n->appOpen.has_value());
        }
    }
}

TEST(SandboxSettings, ReadsTheWholeBlock) {
    AdSettings s = AdSettings::FromJson(Json::parse(R"({
        "configUrl": "http://127.0.0.1:8080/ads.json",
        "sandbox": {
          "AppLovin": {"initSeconds": 2, "seed": 42, "rewardMissing": 0.25,
                       "interstitial": {"fill": 0.5, "loadSeconds": 1.5, "displayFailure": 0.1, "viewer": "close", "watchSeconds": 8, "closeSeconds": 2},
                       "rewarded": {"viewer": "click", "clickSeconds": 3, "rewardMissing": 0.75, "rewardAfterClose": 0.5},
                       "native": {"fill": 0.2},
                       "appOpen": {"displayFailure": 1.0}},
          "LevelPlay": {"hiddenWindowSeconds": 3, "banner": {"fill": 0}, "mrec": {"fill": 0.3},
                        "closeOnBackground": 1, "stallAfterHidden": 0.5, "resumeAfterClose": 1, "rewardOnInstantClose": 0.4}
        }})"));
    ASSERT_TRUE(s.configUrl.has_value());
    EXPECT_EQ(*s.configUrl, "http://127.0.0.1:8080/ads.json");
    const SandboxNetwork& a = s.sandbox.appLovin;
    EXPECT_DOUBLE_EQ(a.initSeconds, 2);
    EXPECT_EQ(a.seed, 42u);
    EXPECT_DOUBLE_EQ(a.interstitial.fill, 0.5);
    EXPECT_DOUBLE_EQ(a.interstitial.loadSeconds, 1.5);
    EXPECT_DOUBLE_EQ(a.interstitial.displayFailure, 0.1);
    EXPECT_EQ(a.interstitial.viewer, Viewer::Close);
    EXPECT_DOUBLE_EQ(a.interstitial.watchSeconds, 8);
    EXPECT_DOUBLE_EQ(a.interstitial.closeSeconds, 2);
    EXPECT_EQ(a.rewarded.viewer, Viewer::Click);
    EXPECT_DOUBLE_EQ(a.rewarded.clickSeconds, 3);
    // A network-wide share is the default of every format; a format's own share wins.
    EXPECT_DOUBLE_EQ(a.interstitial.failures.rewardMissing, 0.25);
    // The JSON has no banner block for this network, so 0.25 can only have come from the network
    // level.
    EXPECT_DOUBLE_EQ(a.banner.failures.rewardMissing, 0.25);
    EXPECT_DOUBLE_EQ(a.rewarded.failures.rewardMissing, 0.75);
    EXPECT_DOUBLE_EQ(a.rewarded.failures.rewardAfterClose, 0.5);
    // "native" replaces "mrec" for the medium rectangle; "appOpen" replaces "interstitial" for app-open shows.
    EXPECT_DOUBLE_EQ(a.MediumRect().fill, 0.2);
    // Setting native does not write into mrec: the stored format keeps its default fill, and just
    // the MediumRect() lookup picks native's 0.2.
    EXPECT_DOUBLE_EQ(a.mrec.fill, 1.0);
    EXPECT_DOUBLE_EQ(a.AppOpen().displayFailure, 1.0);
    // The appOpen block gives no rewardMissing of its own, so it takes the network's 0.25.
    // Replacing interstitial does not cut it off from the network-wide shares.
    EXPECT_DOUBLE_EQ(a.AppOpen().failures.rewardMissing, 0.25);
    const SandboxNetwork& l = s.sandbox.levelPlay;
    EXPECT_DOUBLE_EQ(l.hiddenWindowSeconds, 3);
    // An explicit 0 must survive as a value; taken for an absent key it would turn into the
    // default of 1.0.
    EXPECT_DOUBLE_EQ(l.banner.fill, 0);
    EXPECT_DOUBLE_EQ(l.MediumRect().fill, 0.3);
    // With neither an appOpen nor an interstitial block, the lookup ends at an interstitial format
    // made of defaults.
    EXPECT_DOUBLE_EQ(l.AppOpen().fill, 1.0);
    // The four shares below were written beside the formats, not inside them, and must reach
    // formats that have no block of their own.
    EXPECT_DOUBLE_EQ(l.rewarded.failures.closeOnBackground, 1);
    EXPECT_DOUBLE_EQ(l.interstitial.failures.stallAfterHidden, 0.5);
    EXPECT_DOUBLE_EQ(l.interstitial.failures.resumeAfterClose, 1);
    EXPECT_DOUBLE_EQ(l.rewarded.failures.rewardOnInstantClose, 0.4);
}

TEST(SandboxSettings, RefusesUnknownKeysAndBadValuesNamingTheKey) {
    struct Case {
        const char* block;
        const char* message;
    };
    // Each message opens with the dotted path from ads down to the offending key. Keys are
    // case-sensitive, so configURL is not configUrl. A share of 1.5 or 2 lies above 1 and 4000 s
    // lies above 3600. The string "1" gets the same message as a number out of range, since
    // strings are not converted.
    const Case cases[] = {
        {R"({"configURL": "x"})", "ads.configURL: unknown setting"},
        {R"({"configUrl": 5})", "ads.configUrl: expected a string"},
        {R"({"sandbox": []})", "ads.sandbox: expected an object"},
        {R"({"sandbox": {"AdMob": {}}})", "ads.sandbox.AdMob: unknown network (\"AppLovin\" or \"LevelPlay\")"},
        {R"({"sandbox": {"AppLovin": {"initSecond": 1}}})", "ads.sandbox.AppLovin.initSecond: unknown setting"},
        {R"({"sandbox": {"AppLovin": {"seed": -1}}})", "ads.sandbox.AppLovin.seed: expected a whole number >= 0"},
        {R"({"sandbox": {"AppLovin": {"seed": 1.5}}})", "ads.sandbox.AppLovin.seed: expected a whole number >= 0"},
        {R"({"sandbox": {"AppLovin": {"initSeconds": -0.1}}})", "ads.sandbox.AppLovin.initSeconds: expected seconds from 0 to 3600"},
        {R"({"sandbox": {"LevelPlay": {"rewarded": {"fill": 1.5}}}})", "ads.sandbox.LevelPlay.rewarded.fill: expected a share from 0 to 1"},
        {R"({"sandbox": {"LevelPlay": {"rewarded": {"fill": "1"}}}})", "ads.sandbox.LevelPlay.rewarded.fill: expected a share from 0 to 1"},
        {R"({"sandbox": {"LevelPlay": {"banner": {"viewer": "skip"}}}})", "ads.sandbox.LevelPlay.banner.viewer: expected \"watch\", \"close\" or \"click\""},
        {R"({"sandbox": {"LevelPlay": {"banner": {"watch": 5}}}})", "ads.sandbox.LevelPlay.banner.watch: unknown setting"},
        {R"({"sandbox": {"LevelPlay": {"interstitial": 3}}})", "ads.sandbox.LevelPlay.interstitial: expected an object"},
        {R"({"sandbox": {"AppLovin": {"rewardMissing": 2}}})", "ads.sandbox.AppLovin.rewardMissing: expected a share from 0 to 1"},
        {R"({"sandbox": {"AppLovin": {"appOpen": {"watchSeconds": 4000}}}})", "ads.sandbox.AppLovin.appOpen.watchSeconds: expected seconds from 0 to 3600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // Only std::runtime_error is caught. The JSON library's own exceptions do not derive from
        // it, so one that leaked out of the settings parser would leave the loop and fail the
        // test.
        try {
            AdSettings::FromJson(Json::parse(c.block));
            // Reached when the block was let through. ADD_FAILURE records the failure without
            // ending the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace engine::sdk
