/*
 * Checks the queue that carries ad callbacks to the game, the trace records that ad calls and
 * callbacks leave, and the fake SDK that a test drives by hand. Each test starts with a World and
 * moves time with Step and Advance; posted callbacks reach their handlers while a frame runs, not
 * inside the call that caused them. CallbackLog turns what the game is told into short strings, so
 * a test can compare a whole sequence at once.
 */
#include <gtest/gtest.h>

#include "engine/sdk/AdTrace.h"
#include "engine/sdk/SdkCallbacks.h"
#include "tests/common/FakeAdSdk.h"
#include "tests/engine/sdk/SdkTestSupport.h"

namespace engine::testing {
namespace {

using sdk::AdFormat;
using sdk::LevelPlayAds;
using sdk::LevelPlayFormat;
using sdk::MaxAds;
using Json = nlohmann::json;

// The "ad" records without frame and time.
std::vector<Json> AdRecords(World& world) {
    std::vector<Json> out;
    // Each record is taken by value, so erasing its timing fields leaves the trace as it was. What
    // remains can be compared whole, without depending on the frame length.
    for (auto r : world.runtime().GetTrace().OfKind("ad")) {
        EXPECT_TRUE(r.contains("frame") && r.contains("time")) << r.dump();
        r.erase("frame");
        r.erase("time");
        out.push_back(r);
    }
    return out;
}

TEST(AdNetworks, CallbacksArriveInALaterFrameOnceDueInTheOrderPosted) {
    World world;
    CallbackLog log;
    auto& nets = sdk::AdNetworks::Current();
    std::vector<std::string> order;
    // Posted first but due 0.1 s later, so it has to arrive after the callbacks that were posted
    // without a delay.
    nets.Post({sdk::Network::AppLovin, AdFormat::Interstitial, std::nullopt, "", "", [&] { order.push_back("late"); }}, 0.1);
    nets.Post({sdk::Network::AppLovin, AdFormat::Interstitial, std::nullopt, "", "", [&] {
                   order.push_back("first");
                   // Posted while delivering: not in this frame.
                   sdk::AdNetworks::Current().Post({sdk::Network::AppLovin, AdFormat::Interstitial, std::nullopt, "", "", [&] { order.push_back("next"); }});
               }});
    nets.Post({sdk::Network::AppLovin, AdFormat::Interstitial, std::nullopt, "", "", [&] { order.push_back("second"); }});
    // Post only queues: no handler may run before a frame does.
    EXPECT_TRUE(order.empty());
    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    world.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "next"}));
    world.Advance(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "next", "late"}));
    EXPECT_EQ(nets.Pending(), 0u);
}

TEST(AdNetworks, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    World world;
    FakeAdSdk fake(world.runtime());
    int after = 0;
    // This handler throws in the same frame in which the hidden callback is due, so the count in
    // after shows that delivery went on past the exception.
    MaxAds::Events().interstitial.loaded.Add([](const std::string&, const sdk::AdInfo&) { throw std::runtime_error("boom"); });
    MaxAds::Events().interstitial.hidden.Add([&](const std::string&, const sdk::AdInfo&) { ++after; });
    fake.max.Loaded(AdFormat::Interstitial, "in");
    fake.max.Closed(AdFormat::Interstitial, "in");
    world.Step();
    EXPECT_EQ(after, 1);
    bool logged = false;
    // Other entries may be in the log as well, so the result is gathered over all of them.
    for (auto& e : world.runtime().GetLog().Entries()) logged |= e.level == LogLevel::Error && e.message.find("boom") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(AdNetworks, EveryCallAndCallbackIsTracedInTheAdVocabulary) {
    World world;
    // With 1 s of watching, an Advance of 1.2 s covers a whole show, from shown to closed.
    ConfigureAds(Json::parse(R"({"sandbox": {"AppLovin": {"rewarded": {"watchSeconds": 1}}, "LevelPlay": {"interstitial": {"watchSeconds": 1}}}})"));
    InitMax(world);
    InitLevelPlay(world);
    MaxAds::LoadRewarded("rv");
    LevelPlayAds::LoadInterstitial();
    world.Advance(0.6);
    MaxAds::ShowRewarded("rv");
    world.Advance(1.2);
    {
        // While this object lives, an interstitial show counts as an app-open ad. It is gone
        // before any callback arrives, yet the shown and closed records still say app_open, so the
        // format is settled at the call.
        sdk::AppOpenShow appOpen;
        LevelPlayAds::ShowInterstitial();
    }
    world.Advance(1.2);
    // Written directly, with no network call behind it, and still expected in the same list.
    sdk::TraceAd(sdk::Network::InHouse, AdFormat::Interstitial, sdk::AdEvent::Shown);
    std::vector<std::string> seen;
    // The "?" default makes a missing field show up as a difference in the comparison below.
    for (auto& r : AdRecords(world)) seen.push_back(r.value("network", "?") + " " + r.value("format", "?") + " " + r.value("event", "?"));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "AppLovin rewarded load",          "LevelPlay interstitial load",  "AppLovin rewarded loaded",
                        "LevelPlay interstitial loaded",   "AppLovin rewarded show",       "AppLovin rewarded shown",
                        "AppLovin rewarded reward",        "AppLovin rewarded closed",     "LevelPlay app_open show",
                        "LevelPlay app_open shown",        "LevelPlay app_open closed",    "InHouse interstitial shown",
                    }));
    auto records = AdRecords(world);
    // A record made by a call names the method under "call"; one made by a callback names it under
    // "callback". Both carry the unit.
    EXPECT_EQ(records[0], Json::parse(R"({"kind": "ad", "format": "rewarded", "network": "AppLovin", "event": "load", "call": "LoadRewarded", "unit": "rv"})"));
    EXPECT_EQ(records[2], Json::parse(R"({"kind": "ad", "format": "rewarded", "network": "AppLovin", "event": "loaded", "callback": "rewarded.loaded", "unit": "rv"})"));
    // Other calls are "sdk" records; the key is never written.
    auto sdkRecords = world.runtime().GetTrace().OfKind("sdk");
    // The next check reads element 0, so an empty list has to stop the test here.
    ASSERT_FALSE(sdkRecords.empty());
    EXPECT_EQ(sdkRecords[0].value("call", ""), "SetSdkKey");
    // Every captured record is searched, whatever its kind, because a key could turn up in any
    // field.
    for (auto& r : world.runtime().GetTrace().Captured()) {
        EXPECT_EQ(r.dump().find("test-key"), std::string::npos) << r.dump();
        EXPECT_EQ(r.dump().find("1a2b3c4d5"), std::string::npos) << r.dump();
    }
    sdk::TraceAnalytics("ad_impression");
    auto analytics = world.runtime().GetTrace().OfKind("analytics");
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].value("event", ""), "ad_impression");
    EXPECT_TRUE(analytics[0].contains("frame") && analytics[0].contains("time"));
}

TEST(AdNetworks, AnAppOpenShowPlaysWithTheAppOpenSettings) {
    World world;
    // Only the app-open settings fail, and they always do. The same unit is then shown both ways,
    // so the results differ by the kind of show and not by the loaded ad.
    ConfigureAds(Json::parse(R"({"sandbox": {"AppLovin": {"appOpen": {"displayFailure": 1}}}})"));
    CallbackLog log;
    InitMax(world);
    MaxAds::LoadInterstitial("in");
    world.Advance(0.6);
    {
        sdk::AppOpenShow appOpen;
        MaxAds::ShowInterstitial("in");
    }
    // The failure is posted rather than reported inside the show call, so frames have to run
    // before the log has it.
    world.Step(2);
    EXPECT_EQ(log.Names().back(), "max.interstitial.displayFailed in 3");
    // A failed display uses the ad up, so the second show needs a load of its own.
    MaxAds::LoadInterstitial("in");
    world.Advance(0.6);
    MaxAds::ShowInterstitial("in");  // a plain interstitial shows
    world.Step(2);
    EXPECT_EQ(log.Names().back(), "max.interstitial.displayed in");
}

TEST(FakeAdSdk, RecordsCallsAndSendsOnlyWhatTheTestAsks) {
    World world;
    FakeAdSdk fake(world.runtime());
    CallbackLog log;
    MaxAds::SetSdkKey("k");
    MaxAds::InitialiseSdk();
    MaxAds::LoadInterstitial("in");
    MaxAds::CreateBanner("b1", sdk::BannerPosition::TopLeft);
    MaxAds::SetBannerWidth("b1", 320);
    LevelPlayAds::SetMetaData("Pangle_COPPA", "0");
    LevelPlayAds::Init("app");
    LevelPlayAds::OnApplicationPause(true);
    world.Advance(2);
    // Two seconds pass without a single answer: with the fake in place, callbacks come when the
    // test sends them and not on a timer.
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(fake.max.sdkKey, "k");
    EXPECT_EQ(fake.Count("AppLovin", "LoadInterstitial", "in"), 1);
    EXPECT_EQ(fake.max.banners.at("b1").position, sdk::BannerPosition::TopLeft);
    EXPECT_FLOAT_EQ(fake.max.banners.at("b1").width, 320);
    EXPECT_FLOAT_EQ(MaxAds::GetBannerLayout("b1").height, 50);
    EXPECT_EQ(fake.levelPlay.appKey, "app");
    // Init was given the app key alone, yet three formats are on record.
    EXPECT_EQ(fake.levelPlay.formats.size(), 3u);
    EXPECT_EQ(fake.levelPlay.metaData, (std::vector<std::pair<std::string, std::string>>{{"Pangle_COPPA", "0"}}));
    EXPECT_EQ(fake.levelPlay.pauses, std::vector<bool>{true});

    // The fake sends through the same queue as a network would, so these arrive in the next frame,
    // in the order they are sent here.
    fake.max.CompleteInit();
    fake.max.Loaded(AdFormat::Interstitial, "in");
    fake.levelPlay.RewardedAvailable();
    EXPECT_TRUE(log.entries.empty());  // not before the next frame
    world.Step();
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"max.initialised", "max.interstitial.loaded in", "lp.rewarded.available"}));
    EXPECT_TRUE(MaxAds::IsInterstitialReady("in"));
    MaxAds::ShowInterstitial("in");
    // The show call itself takes the readiness away, before any frame or callback.
    EXPECT_FALSE(MaxAds::IsInterstitialReady("in"));
    LevelPlayAds::ShowRewardedVideo();
    fake.levelPlay.Opened(LevelPlayFormat::Rewarded);
    fake.levelPlay.Closed(LevelPlayFormat::Rewarded);
    // The reward is sent after the close on purpose: the fake passes events on in the order of the
    // test and imposes none of its own.
    fake.levelPlay.Rewarded();
    // No World step is needed here; Deliver brings the waiting callbacks to their handlers.
    fake.Deliver();
    EXPECT_EQ(log.Names().back(), "lp.rewarded.rewarded DefaultRewardedVideo");
    EXPECT_EQ(fake.Count("LevelPlay", "ShowRewardedVideo"), 1);
}

}  // namespace
}  // namespace engine::testing
