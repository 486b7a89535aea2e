// A headless run of the test house with the sandbox networks and the ad script of the content:
// interstitials, a rewarded video, banners and an app-open ad are requested and shown in its trace.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <tuple>

#include "ads/networks/AppLovinAdsManager.h"
#include "app/CommandLine.h"
#include "app/RunSetup.h"
#include "app/ScriptPlayer.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "tests/common/World.h"

namespace {
using Key = std::tuple<std::string, std::string>;  // format, event
}

TEST(AdsSandboxRun, TestHouseShowsEveryFormatInTheTrace) {
    engine::testing::World scratch;  // only for its temporary folder
    const auto dir = scratch.DataDir();
    const std::string content = TALLOWBY_CONTENT_DIR;
    const auto settings = dir / "ads-sandbox.json";
    {
        const nlohmann::json fmt = {{"fill", 1.0}, {"loadSeconds", 0.5}, {"viewer", "watch"}, {"watchSeconds", 4}};
        const nlohmann::json net = {{"initSeconds", 0.5}, {"interstitial", fmt}, {"rewarded", fmt}, {"banner", {{"fill", 1.0}, {"loadSeconds", 0.5}}}};
        std::ofstream(settings) << nlohmann::json{{"ads", {{"sandbox", {{"AppLovin", net}, {"LevelPlay", net}}}}}}.dump();
    }
    const CommandLine cl = CommandLine::Parse({"--headless", "--scene", "TestHouse", "--config", settings.string(), "--script",
                                               content + "/scripts/ads-sandbox.json", "--data-dir", (dir / "data").string()});
    std::optional<ScriptPlayer> script;
    ASSERT_TRUE(RunSetup::LoadScript(cl, script));
    auto run = RunSetup::Create(cl, true);
    ASSERT_TRUE(run);
    engine::Runtime& rt = *run->runtime;
    rt.GetTrace().SetCapture(true);
    ASSERT_TRUE(RunSetup::LoadStartScene(cl, rt));
    // The start-up resource brings the ad layer in.
    ASSERT_NE(AppLovinAdsManager::Instance(), nullptr);
    double now = 0;
    while (now < 50) {
        script->Apply(now);
        rt.Tick(cl.dt);
        now += cl.dt;
    }
    std::map<Key, int> seen;
    for (const auto& r : rt.GetTrace().OfKind("ad")) ++seen[{r.value("format", ""), r.value("event", "")}];
    for (const char* format : {"interstitial", "rewarded", "banner", "app_open"}) {
        SCOPED_TRACE(format);
        const bool view = std::string(format) == "banner";
        EXPECT_GT((seen[{format, view ? "load" : "show"}]), 0);
        EXPECT_GT((seen[{format, view ? "loaded" : "shown"}]), 0);
    }
    RunSetup::Finish(cl, rt);
}
