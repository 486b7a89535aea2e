// `tallowby ads config`: the applied settings printed from the bundled sample, from a loopback URL
// and as the fall-back after a failed download.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/AdsCommands.h"
#include "app/CommandLine.h"
#include "tests/common/LoopbackHttpServer.h"

namespace {

// The exit code starts at -1, so a run that never set it cannot pass for a clean exit of 0. The
// JSON is the ordered kind because the first test compares the order of the printed keys as well
// as their names.
struct Printed {
    int code = -1;
    nlohmann::ordered_json json;
    std::string err;
};

// Runs the command in-process with a data folder named from the random seed and the running test,
// and removes that folder before returning. Two calls in one test therefore each start from an
// empty folder, which the quick and slow comparison below depends on. The extra arguments go after
// the fixed ones.
Printed RunConfig(std::vector<std::string> extra) {
    auto dir = std::filesystem::temp_directory_path() / ("tallowby-adsconfig-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    std::vector<std::string> args = {"ads", "config", "--data-dir", dir.string(), "--content", TALLOWBY_CONTENT_DIR};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream out, err;
    Printed p;
    p.code = AdsCommands::Config(CommandLine::Parse(args), out, err);
    // Parsing throws unless the output is exactly one JSON document, so a notice printed to out
    // instead of err ends the test here.
    p.json = nlohmann::ordered_json::parse(out.str());
    p.err = err.str();
    std::filesystem::remove_all(dir);
    return p;
}

// Insertion order is kept, so comparing the result with a vector also fails when two keys swap
// places.
std::vector<std::string> Keys(const nlohmann::ordered_json& j) {
    std::vector<std::string> k;
    for (auto& [key, value] : j.items()) k.push_back(key);
    return k;
}

TEST(AdsConfigCommand, PrintsTheBundledSampleAsApplied) {
    auto p = RunConfig({});
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(Keys(p.json), (std::vector<std::string>{"Adds", "AddIds", "VexTimer", "AdsProvider"}));
    EXPECT_EQ(Keys(p.json["Adds"]),
              (std::vector<std::string>{"Banner", "smartType", "DisableAds", "DisableInhouse", "DisableIAP", "CanShowBannerHideBtn", "PrefKey",
                                        "BannerPrefKey", "Ads", "LogImpressions", "LowMemoryDevice", "deviceMem", "deviceMemNeeded",
                                        "AdmobAppId"}));
    EXPECT_EQ(p.json["Adds"]["PrefKey"], "Max");
    EXPECT_EQ(p.json["Adds"]["BannerPrefKey"], "IronSource");
    EXPECT_EQ(p.json["Adds"]["smartType"], "Dual");
    EXPECT_EQ(p.json["Adds"]["DisableIAP"], "Yes");
    EXPECT_EQ(p.json["Adds"]["LowMemoryDevice"], "_2GB");
    // The printed value is a mask. The failed-download test searches the output for the real
    // password.
    EXPECT_EQ(p.json["AddIds"]["KeyPass"], "******");
    // Checking the length alone lets the sample's identifier change without touching this test.
    EXPECT_EQ(p.json["AddIds"]["AppLovinBanner2Id"].get<std::string>().size(), 16u);
    // Comparing the whole object makes a missing, renamed or extra key fail, not just a wrong
    // value.
    EXPECT_EQ(p.json["VexTimer"], nlohmann::ordered_json::parse(R"({"TimeToEnd": 45.0, "CoolDownTime": 10.0, "Stop": false})"));
    EXPECT_EQ(p.json["AdsProvider"], nlohmann::ordered_json::parse(R"({"Is_JsonLoaded": true, "IdsMatched": true})"));
    EXPECT_TRUE(p.err.empty()) << p.err;
}

TEST(AdsConfigCommand, ReadsALoopbackUrl) {
    engine::testing::LoopbackHttpServer server;
    // The entry mixes forms on purpose: a number for the percentage, text for the interval, and a
    // short upper-case provider name. An interval of "0" switches the timer off, hence Stop below.
    server.Route("/ads.json", 200, R"({"Android": [{"ad_provider": "IS", "Ads_Percentage": 50, "TimeInSec": "0", "Disable_Ads": "Yes"}]})");
    auto p = RunConfig({"--config-url", server.Url("/ads.json")});
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.json["Adds"]["PrefKey"], "IronSource");
    EXPECT_EQ(p.json["Adds"]["Ads"], "P50");
    EXPECT_EQ(p.json["Adds"]["DisableAds"], "Yes");
    EXPECT_EQ(p.json["VexTimer"]["Stop"], true);
    EXPECT_EQ(p.json["AddIds"]["JsonLink"], server.Url("/ads.json"));
    // The entry carries no identifiers, so the comparison with the built-in ones cannot match.
    EXPECT_EQ(p.json["AdsProvider"]["IdsMatched"], false);
    EXPECT_EQ(server.Hits("/ads.json"), 1);
}

TEST(AdsConfigCommand, FailedDownloadPrintsTheFallBackAndTheReason) {
    engine::testing::LoopbackHttpServer server;
    server.Route("/ads.json", 500, "oops");
    auto p = RunConfig({"--config-url", server.Url("/ads.json")});
    // A failed download is not a failed command: the exit code stays 0 and the reason goes to err.
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.json["Adds"]["DisableInhouse"], "Yes");
    EXPECT_EQ(p.json["Adds"]["DisableIAP"], "Yes");
    EXPECT_EQ(p.json["Adds"]["DisableAds"], "No");
    EXPECT_EQ(p.json["Adds"]["PrefKey"], "IronSource");
    // The flag means that loading has ended, not that the download succeeded.
    EXPECT_EQ(p.json["AdsProvider"]["Is_JsonLoaded"], true);
    EXPECT_NE(p.err.find("HTTP 500"), std::string::npos) << p.err;
    const auto settings = nlohmann::json::parse(std::ifstream(std::string(TALLOWBY_CONTENT_DIR) + "/../config/build-settings.json"));
    const std::string pass = settings["KeyPass"].get<std::string>();
    // ASSERT rather than EXPECT: the searches below mean something just when a whole password was
    // read.
    ASSERT_EQ(pass.size(), 6u);
    EXPECT_EQ(p.json.dump().find(pass), std::string::npos);
    EXPECT_EQ(p.err.find(pass), std::string::npos);
}

// The same answer, quick or after a wait, prints the same configuration: the game's clocks stand
// still while the download runs (the fresh-install grace count used to run down as the wait grew).
TEST(AdsConfigCommand, TheSameAnswerPrintsTheSameConfigurationHoweverLongItTook) {
    engine::testing::LoopbackHttpServer server;
    for (const char* path : {"/quick.json", "/slow.json"}) server.Route(path, 500, "oops");
    // Both routes give the same answer, so the 2.5 second wait is the one difference between the
    // runs.
    server.Delay("/slow.json", 2.5);
    auto quick = RunConfig({"--config-url", server.Url("/quick.json")});
    auto slow = RunConfig({"--config-url", server.Url("/slow.json")});
    // The printed link holds the route's own path and would differ anyway, so it is dropped before
    // the texts are compared.
    quick.json["AddIds"].erase("JsonLink");
    slow.json["AddIds"].erase("JsonLink");
    EXPECT_EQ(slow.json.dump(), quick.json.dump());
    // The dump already covers this count; the separate check names it when the clocks are at
    // fault.
    EXPECT_EQ(slow.json["AddIds"]["AdsMissCount"], quick.json["AddIds"]["AdsMissCount"]);
}

// Without --data-dir the command works in a scratch folder: the player's store is never written.
TEST(AdsConfigCommand, WithoutADataFolderItLeavesThePlayersStoreAlone) {
    const auto home = std::filesystem::temp_directory_path() / ("tallowby-adsconfig-home-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    // RunConfig passes --data-dir on each call, so this test has to call the command directly.
    std::ostringstream out, err;
    EXPECT_EQ(AdsCommands::Config(CommandLine::Parse({"ads", "config", "--content", TALLOWBY_CONTENT_DIR}), out, err), 0) << err.str();
    ::unsetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME points into an empty folder during the call, so a write to the player's store
    // would show up as this subfolder.
    EXPECT_FALSE(std::filesystem::exists(home / "tallowby")) << "ads config wrote the player's data folder";
    std::filesystem::remove_all(home);
}

TEST(AdsConfigCommand, SettingsFileConfigUrlIsUsedAndTheCommandLineWins) {
    engine::testing::LoopbackHttpServer server;
    server.Route("/a.json", 200, R"({"Android": [{"ad_provider": "max", "smart_type": "50"}]})");
    server.Route("/b.json", 200, R"({"Android": [{"ad_provider": "is", "smart_type": "1"}]})");
    auto file = std::filesystem::temp_directory_path() / "tallowby-adsconfig-settings.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command reads it.
    std::ofstream(file) << nlohmann::json{{"ads", {{"configUrl", server.Url("/a.json")}}}}.dump();
    auto fromFile = RunConfig({"--config", file.string()});
    EXPECT_EQ(fromFile.json["Adds"]["smartType"], "Hybrid");
    EXPECT_EQ(fromFile.json["AddIds"]["JsonLink"], server.Url("/a.json"));
    auto overridden = RunConfig({"--config", file.string(), "--config-url", server.Url("/b.json")});
    EXPECT_EQ(overridden.json["Adds"]["PrefKey"], "IronSource");
    // Still one hit after two runs: the second run, given its own URL, never fetched the link in
    // the settings file.
    EXPECT_EQ(server.Hits("/a.json"), 1);
    EXPECT_EQ(server.Hits("/b.json"), 1);
    std::filesystem::remove(file);
}

// A scheme the command cannot download from ends like a failed transfer: fall-back values, a
// reason on err, exit code 0.
TEST(AdsConfigCommand, BadUrlStillExitsZero) {
    auto p = RunConfig({"--config-url", "gopher://nowhere/ads.json"});
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.json["Adds"]["DisableInhouse"], "Yes");
    EXPECT_FALSE(p.err.empty());
}

}  // namespace
