// The program on sandbox networks that fill nothing: the publisher's own ads take every place from
// the bundled catalogues, and the region lookup asks the services the settings file names.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/RunSetup.h"
#include "app/ScriptPlayer.h"
#include "engine/services/PlayerPrefs.h"
#include "tests/common/LoopbackHttpServer.h"
#include "tests/common/World.h"

namespace {

struct InHouseRun {
    std::set<std::string> shown;  // formats of the in-house "shown" records
    std::set<std::string> dropped;
    int isRussia = -1;
    bool lookupFailed = false;
};

// Runs the test house with the in-house script for `seconds`, settings `inHouse` as the settings
// file's "inHouse" block.
InHouseRun RunTestHouse(const nlohmann::json& inHouse, double seconds) {
    engine::testing::World scratch;  // only for its temporary folder
    const auto dir = scratch.DataDir();
    const std::string content = TALLOWBY_CONTENT_DIR;
    const auto settings = dir / "no-fill.json";
    {
        const nlohmann::json none = {{"fill", 0.0}, {"loadSeconds", 0.5}};
        const nlohmann::json net = {{"initSeconds", 0.5}, {"interstitial", none}, {"rewarded", none}, {"banner", none}, {"mrec", none}};
        std::ofstream(settings) << nlohmann::json{{"ads", {{"sandbox", {{"AppLovin", net}, {"LevelPlay", net}}}}}, {"inHouse", inHouse}}.dump();
    }
    const CommandLine cl = CommandLine::Parse({"--headless", "--scene", "TestHouse", "--config", settings.string(), "--script",
                                               content + "/scripts/inhouse-fallback.json", "--data-dir", (dir / "data").string()});
    std::optional<ScriptPlayer> script;
    EXPECT_TRUE(RunSetup::LoadScript(cl, script));
    auto run = RunSetup::Create(cl, true);
    EXPECT_TRUE(run);
    InHouseRun out;
    if (!run || !script) return out;
    engine::Runtime& rt = *run->runtime;
    rt.GetTrace().SetCapture(true);
    EXPECT_TRUE(RunSetup::LoadStartScene(cl, rt));
    for (double now = 0; now < seconds; now += cl.dt) {
        script->Apply(now);
        rt.Tick(cl.dt);
    }
    // The lookup's requests travel on the wall clock while a headless frame takes far less than its
    // step: let them end (bounded) before reading what they wrote.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto ended = [&] {
        return engine::PlayerPrefs::HasKey("IsRussia") || rt.GetLog().Contains("Failed to get IP address") ||
               rt.GetLog().Contains("Failed to get country data");
    };
    while (!ended() && std::chrono::steady_clock::now() < end) {
        rt.Tick(cl.dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (const auto& r : rt.GetTrace().OfKind("ad")) {
        if (r.value("network", "") == "InHouse" && r.value("event", "") == "shown") out.shown.insert(r.value("format", ""));
        if (r.value("event", "") == "dropped") out.dropped.insert(r.value("format", ""));
    }
    out.isRussia = engine::PlayerPrefs::GetInt("IsRussia", -1);
    out.lookupFailed = rt.GetLog().Contains("Failed to get IP address") || rt.GetLog().Contains("Failed to get country data");
    RunSetup::Finish(cl, rt);
    return out;
}

}  // namespace

// With no network fill the interstitial, the rewarded video's stand-in, the banner and the app-open
// ad are all the in-house slots', each shown in the trace; and the lookup of the region against the
// loopback services writes "IsRussia".
TEST(InHouseRun, NetworksThatFillNothingLeaveEveryPlaceToTheInHouseAds) {
    engine::testing::LoopbackHttpServer server;
    server.Route("/ip", 200, "203.0.113.7\n");
    server.Route("/geo/203.0.113.7/json/", 200, R"({"ip": "203.0.113.7", "country_name": "Russia", "country": "RU"})");
    const auto run = RunTestHouse({{"ipLookupUrl", server.Url("/ip")}, {"geoIpUrl", server.Url("/geo/")}}, 48);
    EXPECT_TRUE(run.shown.count("InhouseAd"));
    EXPECT_TRUE(run.shown.count("AppOpen"));
    EXPECT_TRUE(run.shown.count("TopBanner") || run.shown.count("SmartBanner"));
    EXPECT_TRUE(run.dropped.empty()) << "a request found a full-screen ad left on screen";
    EXPECT_EQ(server.Hits("/ip"), 1);
    EXPECT_EQ(server.Hits("/geo/203.0.113.7/json/"), 1);
    EXPECT_FALSE(run.lookupFailed);
    EXPECT_EQ(run.isRussia, 1);
}

// The key follows the answer of the run: another country writes 0; a geo-IP service that answers
// with an error object writes nothing.
TEST(InHouseRun, TheRegionLookupWritesTheKeyOnlyForAnAnswerWithACountry) {
    struct Case {
        const char* name;
        int status;
        const char* answer;
        int expected;
    };
    const Case cases[] = {
        {"another country", 200, R"({"country_name": "russia"})", 0},
        {"error object", 200, R"({"error": true, "reason": "RateLimited"})", -1},
        {"server error", 500, "oops", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::LoopbackHttpServer server;
        server.Route("/ip", 200, "2001:db8::7");
        server.Route("/geo/2001:db8::7/json/", c.status, c.answer);
        const auto run = RunTestHouse({{"ipLookupUrl", server.Url("/ip")}, {"geoIpUrl", server.Url("/geo")}}, 4);
        EXPECT_EQ(server.Hits("/geo/2001:db8::7/json/"), 1);
        EXPECT_EQ(run.isRussia, c.expected);
        EXPECT_EQ(run.lookupFailed, c.expected < 0);
    }
}
