/*
 * Runs whole simulated play sessions through AdsSimulate::Simulate and checks the JSON report that
 * comes back. Each test picks a length in minutes and a seed, and those that need special network
 * behaviour first write a networks file into a temporary world's data folder. The checks rest on
 * relations between counters, such as requests against grants, or on wide bounds, because exact
 * numbers depend on the random draws. The last test also reads back the SVG plot.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/AdsSimulate.h"
#include "tests/common/World.h"

namespace {
// Without a networks argument the path stays empty and the run uses no file of the test's own.
AdsSimulate::Options Opts(double minutes, std::uint64_t seed, const std::filesystem::path& networks = {}) {
    AdsSimulate::Options o;
    o.minutes = minutes;
    o.seed = seed;
    o.networksFile = networks;
    o.contentDir = TALLOWBY_CONTENT_DIR;
    return o;
}

std::filesystem::path WriteNetworks(const engine::testing::World& world, const std::string& name, const nlohmann::json& doc) {
    auto file = world.DataDir() / name;
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Simulate opens the file.
    std::ofstream(file) << doc.dump();
    return file;
}
}  // namespace

TEST(AdsSimulate, SameSeedSameReportAndEverySectionPresent) {
    const auto a = AdsSimulate::Simulate(Opts(6, 7));
    const auto b = AdsSimulate::Simulate(Opts(6, 7));
    EXPECT_EQ(a.dump(), b.dump());
    // A different seed has to change the report; without this check, a simulation that ignored its
    // seed would pass the comparison above.
    EXPECT_NE(a.dump(), AdsSimulate::Simulate(Opts(6, 8)).dump());
    for (const char* key : {"player", "formats", "fallbacks", "interstitials", "rewards", "stuck", "timedInterstitial"}) EXPECT_TRUE(a.contains(key)) << key;
    EXPECT_GT(a["player"]["levels"].get<int>(), 2);
    // Summed over both networks, since the test does not fix which of them serves an ad.
    EXPECT_GT(a["formats"]["interstitial"]["AppLovin"]["shown"].get<int>() + a["formats"]["interstitial"]["LevelPlay"]["shown"].get<int>(), 0);
    EXPECT_GT(a["timedInterstitial"]["firings"].get<int>(), 0);
    EXPECT_TRUE(a["stuck"].empty());
}

TEST(AdsSimulate, NetworksWithoutFillGrantRewardsWithoutVideoAndHandBannersOver) {
    engine::testing::World world;
    const nlohmann::json none = {{"fill", 0.0}};
    const nlohmann::json net = {{"interstitial", none}, {"rewarded", none}, {"banner", none}};
    const auto file = WriteNetworks(world, "empty.json", {{"AppLovin", net}, {"LevelPlay", net}});
    const auto r = AdsSimulate::Simulate(Opts(8, 3, file));
    const int requests = r["rewards"]["requests"].get<int>();
    // With zero requests the equality below would hold without proving anything.
    ASSERT_GT(requests, 0);
    EXPECT_EQ(r["rewards"]["grantedWithoutVideo"].get<int>(), requests);
    EXPECT_EQ(r["rewards"]["grantedWithVideo"].get<int>(), 0);
    // Neither counter can go below zero, so a sum of 0 means that both are 0.
    EXPECT_EQ(r["fallbacks"]["interstitial"]["firstNetwork"].get<int>() + r["fallbacks"]["interstitial"]["secondNetwork"].get<int>(), 0);
    EXPECT_GT(r["fallbacks"]["interstitial"]["noFill"].get<int>(), 0);
    EXPECT_GT(r["fallbacks"]["banner"]["handOvers"].get<int>(), 0);
}

TEST(AdsSimulate, RewardsTheNetworkNeverSentAreCountedLost) {
    engine::testing::World world;
    const nlohmann::json rewarded = {{"watchSeconds", 4}, {"rewardMissing", 1.0}};
    // Here the networks sit under a "sandbox" key, while the other tests put them at the top
    // level; Simulate has to accept both shapes.
    const auto file = WriteNetworks(world, "missing.json", {{"sandbox", {{"AppLovin", {{"rewarded", rewarded}}}, {"LevelPlay", {{"rewarded", rewarded}}}}}});
    const auto r = AdsSimulate::Simulate(Opts(8, 3, file));
    ASSERT_GT(r["rewards"]["requests"].get<int>(), 0);
    EXPECT_EQ(r["rewards"]["grantedWithVideo"].get<int>(), 0);
    // No reward came through a video, so each request was either paid without one or lost. With 5
    // requests and 2 paid without a video, lost must be 3.
    EXPECT_EQ(r["rewards"]["lost"].get<int>(), r["rewards"]["requests"].get<int>() - r["rewards"]["grantedWithoutVideo"].get<int>());
    EXPECT_GT(r["rewards"]["lost"].get<int>(), 0);
}

TEST(AdsSimulate, ABadNetworksFileIsRefusedNamingTheKey) {
    engine::testing::World world;
    // A fill of 2 lies outside the 0 to 1 range of a share. The message must give the full dotted
    // path to the key, not just its last part.
    const auto file = WriteNetworks(world, "bad.json", {{"AppLovin", {{"rewarded", {{"fill", 2}}}}}});
    try {
        AdsSimulate::Simulate(Opts(1, 1, file));
        FAIL() << "accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("AppLovin.rewarded.fill"), std::string::npos) << e.what();
    }
}

// A whole day of play with every failure mode of the networks switched on: never two full-screen
// ads at once, and the report and the picture say so.
TEST(AdsSimulate, ADayWithEveryFailureModeHasNoOverlaps) {
    engine::testing::World world;
    const nlohmann::json failing = {{"fill", 0.7},
                                    {"displayFailure", 0.1},
                                    {"rewardMissing", 0.1},
                                    {"rewardAfterClose", 0.2},
                                    {"rewardOnInstantClose", 0.1},
                                    {"closeOnBackground", 0.3},
                                    {"stallAfterHidden", 0.3},
                                    {"resumeAfterClose", 0.3}};
    const nlohmann::json net = {{"interstitial", failing}, {"rewarded", failing}};
    const auto file = WriteNetworks(world, "failing.json", {{"AppLovin", net}, {"LevelPlay", net}});
    auto o = Opts(24 * 60, 5, file);
    o.step = 0.25;
    o.plotFile = world.DataDir() / "day.svg";
    const auto r = AdsSimulate::Simulate(o);
    EXPECT_EQ(r["fullScreen"]["overlaps"].get<int>(), 0);
    // Shows that requests did arrive while another ad was on screen; otherwise zero overlaps could
    // simply mean that none ever competed.
    EXPECT_GT(r["fullScreen"]["droppedOnScreen"].get<int>(), 0);
    EXPECT_GT(r["retries"].get<int>(), 0);
    // The day has 1440 minutes, so more than 500 levels means under 2.9 minutes for each on
    // average.
    EXPECT_GT(r["player"]["levels"].get<int>(), 500);
    EXPECT_TRUE(r["stuck"].empty()) << r["stuck"].dump();
    for (const char* network : {"AppLovin", "LevelPlay"})
        for (const char* format : {"interstitial", "rewarded"}) {
            // The file asks for 0.7; the bounds of 0.5 and 0.9 leave room for random spread, yet
            // catch a setting that is ignored. The limit of 600 requests an hour is one every 6
            // seconds on average.
            const double fill = r["loads"][network][format]["fillRate"].get<double>();
            EXPECT_GT(fill, 0.5) << network << " " << format;
            EXPECT_LT(fill, 0.9) << network << " " << format;
            // Back-off keeps the asking modest: nothing like a request a second.
            EXPECT_LT(r["loads"][network][format]["requestsPerHour"].get<double>(), 600) << network << " " << format;
        }
    std::ifstream svg(o.plotFile);
    const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    // rfind with position 0 can match only at the very start, so this means "begins with". The
    // closing tag below shows that the picture was written to its end.
    EXPECT_EQ(text.rfind("<svg ", 0), 0u);
    EXPECT_NE(text.find("</svg>"), std::string::npos);
    for (const char* label : {"interstitial \u00b7 requests", "interstitial \u00b7 AppLovin", "rewarded \u00b7 LevelPlay", "app_open \u00b7 AppLovin",
                              "dropped: on_screen", "retry", "cooldown"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
}
