// The remote ad configuration: how each key is read and applied, and how every kind of bad
// download ends (over loopback HTTP), always with the configuration marked loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ads/AdsProvider.h"
#include "ads/DeviceTypeChecker.h"
#include "ads/SdkKeyManager.h"
#include "ads/VexTimer.h"
#include "engine/services/Web.h"
#include "tests/ads/AdsTestKit.h"
#include "tests/common/LoopbackHttpServer.h"

using adstest::AdsWorld;

namespace {

// A world with a timer and a provider on one object. The web service and the link are put in place
// before the provider is added, because its download uses both. Tests that call ApplyBody
// themselves pass an empty link, so no download competes with the body they apply.
struct ProviderWorld : AdsWorld {
    VexAds::VexTimer* timer = nullptr;
    AdsProvider* provider = nullptr;
    explicit ProviderWorld(const std::string& link, engine::WebSettings web = {}) {
        world.runtime().Install<engine::WebService>(std::make_unique<engine::WebService>(web));
        AddIds::OverrideJsonLink(link);
        auto& go = world.Create("Provider");
        timer = &go.AddComponent<VexAds::VexTimer>();
        provider = &go.AddComponent<AdsProvider>();
    }
    // Steps frames until the download has ended (real time bounds it: the transfer is real).
    bool WaitLoaded(double seconds = 10) {
        // The limit is measured on the steady clock, not in game time: stepping frames runs the
        // world's time at its own pace, while the socket transfer needs real time.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!AdsProvider::Is_JsonLoaded() && std::chrono::steady_clock::now() < end) {
            world.Step();
            // The pause leaves the transfer time to progress between frames instead of spinning
            // through thousands of them.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // False means that the limit passed first, so callers assert on the result before checking
        // values.
        return AdsProvider::Is_JsonLoaded();
    }
};

// Entry and Body build the document the provider expects: the member "a": 1 becomes {"Android":
// [{"a": 1}]}. Several entries are joined with commas by the caller before Body wraps them.
std::string Entry(const std::string& members) { return "{" + members + "}"; }
std::string Body(const std::string& entries) { return R"({"Android": [)" + entries + "]}"; }

// ---- applying values ----

TEST(AdsProvider, ProviderNamesIgnoreLetterCaseAndUnknownNamesKeepThePreference) {
    ProviderWorld w("");
    // Starting from the other network makes the switch to Max visible.
    w.adds->PrefKey = Adds::AdPrefKey::IronSource;
    ASSERT_TRUE(w.provider->ApplyBody(Body(Entry(R"("ad_provider": "AppLovin", "ad_provider_Banner": "IS")"))));
    EXPECT_EQ(w.adds->PrefKey, Adds::AdPrefKey::Max);
    EXPECT_EQ(w.adds->BannerPrefKey, Adds::AdPrefKey::IronSource);
    // An unknown main name does not stop the banner name in the same entry from being applied. The
    // main preference keeps the Max set by the body before, since values carry over from one
    // ApplyBody call to the next.
    ASSERT_TRUE(w.provider->ApplyBody(Body(Entry(R"("ad_provider": "admob", "ad_provider_Banner": "MAX")"))));
    EXPECT_EQ(w.adds->PrefKey, Adds::AdPrefKey::Max);
    EXPECT_EQ(w.adds->BannerPrefKey, Adds::AdPrefKey::Max);
    EXPECT_TRUE(w.world.runtime().GetLog().Contains("NO AD PREF KEY FOUND"));
    // The banner message starts with the same words as the main one, so the shorter text is
    // checked above, before this body can log the longer one.
    ASSERT_TRUE(w.provider->ApplyBody(Body(Entry(R"("ad_provider_Banner": "unity")"))));
    EXPECT_TRUE(w.world.runtime().GetLog().Contains("NO AD PREF KEY FOUND FOR RUSSIA"));
    ASSERT_TRUE(w.provider->ApplyBody(Body(Entry(R"("ad_provider": "ironsource", "ad_provider_Banner": "")"))));
    EXPECT_EQ(w.adds->PrefKey, Adds::AdPrefKey::IronSource);
    EXPECT_EQ(w.adds->BannerPrefKey, Adds::AdPrefKey::Max) << "empty leaves it unchanged";
}

// One row: the raw members of an entry, and the values expected after it is applied.
struct ValueCase {
    std::string entry;
    Adds::SmartType smart;
    Adds::AdsPercentage pacing;
    int missCount;
};

// GoogleTest finds this by argument-dependent lookup and prints the entry in a failure instead of
// the bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.entry; }

class AppliedValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(AppliedValues, ReadEveryValueAsTheTextTheFileWrote) {
    ProviderWorld w("");
    // Dual is set first, so the rows with "3" or with no smart_type show that an unknown or
    // missing value leaves the type as it was.
    w.adds->smartType = Adds::SmartType::Dual;
    ASSERT_TRUE(w.provider->ApplyBody(Body(Entry(GetParam().entry))));
    EXPECT_EQ(w.adds->smartType, GetParam().smart);
    EXPECT_EQ(w.adds->Ads, GetParam().pacing);
    EXPECT_EQ(AddIds::Get().AdsMissCount, GetParam().missCount);
}

// Values are matched by their text. 50 and "50" both read as 50 and give P50, while "50.0" and 5e1
// are other texts and give P100. A miss count must be a whole number that is not negative: "x",
// 2.0, "-4" and a missing key all give 0, but " 2 " gives 2 because the spaces around it are
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, AppliedValues,
    ::testing::Values(ValueCase{R"("smart_type": "50", "Ads_Percentage": "50", "ad_miss_count": "3")", Adds::SmartType::Hybrid, Adds::AdsPercentage::P50, 3},
                      ValueCase{R"("smart_type": 50, "Ads_Percentage": 50, "ad_miss_count": 3)", Adds::SmartType::Hybrid, Adds::AdsPercentage::P50, 3},
                      ValueCase{R"("smart_type": "3", "Ads_Percentage": "50.0", "ad_miss_count": "x")", Adds::SmartType::Dual, Adds::AdsPercentage::P100, 0},
                      ValueCase{R"("smart_type": "1", "Ads_Percentage": 5e1, "ad_miss_count": 2.0)", Adds::SmartType::Single, Adds::AdsPercentage::P100, 0},
                      ValueCase{R"("smart_type": 2)", Adds::SmartType::Dual, Adds::AdsPercentage::P100, 0},
                      ValueCase{R"("ad_miss_count": "-4")", Adds::SmartType::Dual, Adds::AdsPercentage::P100, 0},
                      ValueCase{R"("ad_miss_count": " 2 ")", Adds::SmartType::Dual, Adds::AdsPercentage::P100, 2}));

TEST(AdsProvider, StatusValuesAreYesInAnyLetterCase) {
    ProviderWorld w("");
    ASSERT_TRUE(w.provider->ApplyBody(
        Body(Entry(R"("Disable_Inhouse_Ads": "Yes", "Disable_IAP": "yES", "LogImpressions": "yes", "Disable_Ads": "no")"))));
    EXPECT_EQ(w.adds->DisableInhouse, Adds::Status::Yes);
    EXPECT_EQ(w.adds->DisableIAP, Adds::Status::Yes);
    EXPECT_EQ(w.adds->LogImpressions, Adds::Status::Yes);
    EXPECT_EQ(w.adds->DisableAds, Adds::Status::No);
    // Neither true nor "y" counts as yes. LogImpressions was Yes and is missing from this body,
    // yet it ends as No: a missing status goes back to No, whereas a missing identifier or
    // provider name keeps its value.
    ASSERT_TRUE(w.provider->ApplyBody(Body(Entry(R"("Disable_Inhouse_Ads": true, "Disable_IAP": "y")"))));
    EXPECT_EQ(w.adds->DisableInhouse, Adds::Status::No);
    EXPECT_EQ(w.adds->DisableIAP, Adds::Status::No);
    EXPECT_EQ(w.adds->LogImpressions, Adds::Status::No);
}

TEST(AdsProvider, DisableAdsYesHidesEveryAdAtOnce) {
    ProviderWorld w("");
    ASSERT_TRUE(w.provider->ApplyBody(Body(Entry(R"("Disable_Ads": "YES")"))));
    EXPECT_EQ(w.adds->DisableAds, Adds::Status::Yes);
    // The counters expect exactly one hide call for each kind of ad, so hiding twice fails as
    // surely as not hiding.
    EXPECT_EQ(w.max.bannersHidden, 1);
    EXPECT_EQ(w.levelPlay.bannersHidden, 1);
    EXPECT_EQ(w.max.nativeHidden, 1);
    EXPECT_EQ(w.inHouse.viewsHidden, 1);
    // The remote switch makes the facade answer as it does for a player who bought the ads away.
    EXPECT_TRUE(AddsCalling::NoAdsPurchased());
}

TEST(AdsProvider, IdentifiersReplaceOnlyWhenPresentEvenIfEmpty) {
    ProviderWorld w("");
    // Held as a copy, because applying a body changes the shared identifiers that Get refers to.
    const std::string builtInBanner = AddIds::Get().AppLovinBannerId;
    ASSERT_EQ(AddIds::Get().AppLovinBanner2Id, "123");
    // The key has one name in the file and another in the game: IronSourceAppKey fills
    // LevelPlayAppkey.
    ASSERT_TRUE(w.provider->ApplyBody(Body(Entry(R"("AppLovinRVId": "0123456789abcdef", "IronSourceAppKey": "abcdef012")"))));
    EXPECT_EQ(AddIds::Get().AppLovinBanner2Id, "123");
    EXPECT_EQ(AddIds::Get().AppLovinBannerId, builtInBanner);
    EXPECT_EQ(AddIds::Get().AppLovinRVId, "0123456789abcdef");
    EXPECT_EQ(AddIds::Get().LevelPlayAppkey, "abcdef012");
    // An empty text is a value and replaces the identifier; null leaves it alone.
    ASSERT_TRUE(w.provider->ApplyBody(Body(Entry(R"("AppLovinBanner2Id": "", "AppLovinNativeBannerId": null)"))));
    EXPECT_EQ(AddIds::Get().AppLovinBanner2Id, "");
    EXPECT_EQ(AddIds::Get().AppLovinNativeBannerId, "123") << "JSON null counts as absent";
}

// The interval and cool-down are compared just for rows with a running timer, so the zeros in the
// stopped rows are fillers, not expectations.
struct TimerCase {
    std::string entry;
    bool stopped;
    float interval, coolDown;
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.entry; }

class TimerValues : public ::testing::TestWithParam<TimerCase> {};

TEST_P(TimerValues, ParseTheInvariantFormAndSwitchTheTimerOffForUnusableIntervals) {
    ProviderWorld w("");
    ASSERT_TRUE(w.provider->ApplyBody(Body(Entry(GetParam().entry))));
    EXPECT_EQ(w.timer->Stop, GetParam().stopped) << GetParam().entry;
    if (!GetParam().stopped) {
        EXPECT_FLOAT_EQ(w.timer->TimeToEnd, GetParam().interval);
        // The running countdown is set together with the interval, so a new configuration takes
        // effect at once and not after the old countdown ends.
        EXPECT_FLOAT_EQ(w.timer->tempTime, GetParam().interval);
        EXPECT_FLOAT_EQ(w.timer->CoolDownTime, GetParam().coolDown);
    }
}

// An interval must be a finite number above zero, with a point as the decimal sign. "4,5", "-45",
// "inf", "1e999" (too large for a float) and a missing key all stop the timer. A bad cool-down is
// milder: "-3" and "nan" become 0 and the timer runs on.
INSTANTIATE_TEST_SUITE_P(Table, TimerValues,
                         ::testing::Values(TimerCase{R"("TimeInSec": "45", "CoolDownTime": "10")", false, 45, 10},
                                           TimerCase{R"("TimeInSec": 45, "CoolDownTime": 10)", false, 45, 10},
                                           TimerCase{R"("TimeInSec": "12.5", "CoolDownTime": "-3")", false, 12.5f, 0},
                                           TimerCase{R"("TimeInSec": "30", "CoolDownTime": "nan")", false, 30, 0},
                                           TimerCase{R"("TimeInSec": "0", "CoolDownTime": "10")", true, 0, 0},
                                           TimerCase{R"("CoolDownTime": "10")", true, 0, 0},
                                           TimerCase{R"("TimeInSec": "4,5")", true, 0, 0},
                                           TimerCase{R"("TimeInSec": "-45")", true, 0, 0},
                                           TimerCase{R"("TimeInSec": "inf")", true, 0, 0},
                                           TimerCase{R"("TimeInSec": "1e999")", true, 0, 0}));

TEST(AdsProvider, SeveralEntriesApplyInTurnAndOnlyTheFirstIdsAreCompared) {
    ProviderWorld w("");
    // A copy, so the built-in values outlive the second entry, which overwrites the banner
    // identifier.
    const auto ids = AddIds::Get();
    // Collects the built-in identifiers that the downloaded ones are compared with, so it has to
    // run before ApplyBody.
    w.provider->GetDataFromAddidsScript();
    const std::string first = Entry("\"AppLovinBannerId\": \"" + ids.AppLovinBannerId + "\", \"AppLovinInterstitialId\": \"" +
                                    ids.AppLovinInterstitialId + "\", \"AppLovinRVId\": \"" + ids.AppLovinRVId +
                                    "\", \"IronSourceAppKey\": \"" + ids.LevelPlayAppkey + "\", \"ad_provider\": \"max\", \"TimeInSec\": \"20\"");
    // This entry changes the banner identifier after the first has matched. The new value is
    // applied, but the match result stands and no network reloads.
    const std::string second = Entry(R"("AppLovinBannerId": "ffffffffffffffff", "Ads_Percentage": "50", "TimeInSec": "60")");
    ASSERT_TRUE(w.provider->ApplyBody(Body(first + "," + second)));
    EXPECT_TRUE(AdsProvider::IdsMatched());
    EXPECT_EQ(w.max.loads + w.levelPlay.loads, 0) << "matched ids need no reload";
    EXPECT_EQ(AddIds::Get().AppLovinBannerId, "ffffffffffffffff");
    // The second entry names no provider, so the first entry's choice survives, while the
    // interval, given in both, ends at the later 60.
    EXPECT_EQ(w.adds->PrefKey, Adds::AdPrefKey::Max);
    EXPECT_EQ(w.adds->Ads, Adds::AdsPercentage::P50);
    EXPECT_FLOAT_EQ(w.timer->TimeToEnd, 60);
    // Four identifiers are recorded for each entry even when it lacks some: 2 x 4 = 8, although
    // the second entry carries one.
    EXPECT_EQ(w.provider->AddidsFromjson.size(), 8u);
    EXPECT_TRUE(w.world.runtime().GetLog().Contains("MatchedTrue"));
}

TEST(AdsProvider, ChangedIdsReloadBothNetworks) {
    ProviderWorld w("");
    w.provider->GetDataFromAddidsScript();
    // One different identifier, with the other three missing, is enough to fail the match.
    ASSERT_TRUE(w.provider->ApplyBody(Body(Entry(R"("AppLovinBannerId": "ffffffffffffffff")"))));
    EXPECT_FALSE(AdsProvider::IdsMatched());
    // Each network is asked to load once, Max first; the vector comparison fixes the order too.
    EXPECT_EQ(w.calls, (std::vector<std::string>{"Max.LoadAds", "LevelPlay.LoadAds"}));
    EXPECT_TRUE(w.world.runtime().GetLog().Contains("MatchedFalse"));
    EXPECT_TRUE(AdsProvider::Is_JsonLoaded());
}

// ---- downloads over loopback HTTP ----

enum class Expect { Applied, FellBack };

// One kind of answer from the server, and whether the configuration should come from it or from
// the fall-back.
struct DownloadCase {
    // Also becomes the end of the test's name, so GoogleTest needs it unique and made of letters,
    // digits or underscores. The value "refused" is special: the test body looks for it to choose
    // the URL.
    std::string name;
    int status;
    std::string body;
    double delay;
    Expect expect;
};

void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

class Download : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(Download, EndsLoadedWithTheAppliedOrFallBackValues) {
    const auto& c = GetParam();
    engine::testing::LoopbackHttpServer server;
    server.Route("/ads.json", c.status, c.body);
    if (c.delay > 0) server.Delay("/ads.json", c.delay);
    engine::WebSettings web;
    // Limits well below the table's extremes: the stalled row answers after 4 seconds against 1,
    // and the oversized row sends over 100 KiB against 64 KiB. Both also end well inside the 10
    // seconds that WaitLoaded allows.
    web.timeoutSeconds = 1;
    web.connectTimeoutSeconds = 1;
    web.maxBodyBytes = 64 * 1024;
    // The refused row uses a URL where the connection itself fails, so its status and body are
    // never served.
    ProviderWorld w(c.name == "refused" ? server.RefusedUrl("/ads.json") : server.Url("/ads.json"), web);
    w.world.Step();
    // One frame in, nothing is marked loaded yet: the transfer runs across frames instead of
    // blocking the first.
    EXPECT_FALSE(AdsProvider::Is_JsonLoaded());
    ASSERT_TRUE(w.WaitLoaded()) << c.name;
    if (c.expect == Expect::Applied) {
        EXPECT_EQ(w.adds->PrefKey, Adds::AdPrefKey::Max);
        // The good body does not mention these switches, so No tells an applied body from the
        // fall-back, which sets both to Yes.
        EXPECT_EQ(w.adds->DisableInhouse, Adds::Status::No);
        EXPECT_EQ(w.adds->DisableIAP, Adds::Status::No);
        EXPECT_TRUE(AdsProvider::FallbackReason().empty());
    } else {
        // The fall-back: in-house ads and purchases off, everything else built in.
        EXPECT_EQ(w.adds->PrefKey, Adds::AdPrefKey::IronSource);
        EXPECT_EQ(w.adds->DisableInhouse, Adds::Status::Yes);
        EXPECT_EQ(w.adds->DisableIAP, Adds::Status::Yes);
        EXPECT_EQ(w.adds->LogImpressions, Adds::Status::No);
        EXPECT_EQ(w.adds->DisableAds, Adds::Status::No);
        // The fall-back keeps the timer running at 30 seconds. Applying an entry without TimeInSec
        // would have stopped it, so the fall-back is not the same as an empty entry.
        EXPECT_FALSE(w.timer->Stop);
        EXPECT_FLOAT_EQ(w.timer->TimeToEnd, 30);
        // Likewise 1 here, where an applied entry without ad_miss_count gives 0.
        EXPECT_EQ(AddIds::Get().AdsMissCount, 1);
        EXPECT_FALSE(AdsProvider::IdsMatched());
        EXPECT_FALSE(AdsProvider::FallbackReason().empty());
    }
}

// Ends in the three characters }]} that the truncated row cuts off, leaving the entry, the array
// and the document open.
const std::string kGood = Body(R"({"ad_provider": "max", "TimeInSec": "45"})");

// The failing rows cover each stage in turn: no connection, an error status with a good body, text
// that is not JSON, valid JSON of the wrong shape, an answer that comes too late and one that is
// too large.
INSTANTIATE_TEST_SUITE_P(
    Loopback, Download,
    ::testing::Values(DownloadCase{"ok", 200, kGood, 0, Expect::Applied},
                      DownloadCase{"refused", 200, kGood, 0, Expect::FellBack},
                      DownloadCase{"http500", 500, kGood, 0, Expect::FellBack},
                      DownloadCase{"notJson", 200, "<html>gateway</html>", 0, Expect::FellBack},
                      DownloadCase{"truncated", 200, kGood.substr(0, kGood.size() - 3), 0, Expect::FellBack},
                      DownloadCase{"emptyArray", 200, R"({"Android": []})", 0, Expect::FellBack},
                      DownloadCase{"noPlatformKey", 200, R"({"iOS": [{"ad_provider": "max"}]})", 0, Expect::FellBack},
                      DownloadCase{"platformNotArray", 200, R"({"Android": {"ad_provider": "max"}})", 0, Expect::FellBack},
                      DownloadCase{"topLevelArray", 200, R"([{"ad_provider": "max"}])", 0, Expect::FellBack},
                      DownloadCase{"stalled", 200, kGood, 4.0, Expect::FellBack},
                      DownloadCase{"oversized", 200, Body(R"({"ad_provider": "max", "pad": ")" + std::string(100 * 1024, 'x') + "\"}"), 0,
                                   Expect::FellBack}),
    [](const auto& info) { return info.param.name; });

TEST(AdsProvider, SeveralDownloadedEntriesLastWinsOverHttp) {
    engine::testing::LoopbackHttpServer server;
    // The second entry overrides the provider but has no smart_type, so Dual from the first entry
    // stays.
    server.Route("/ads.json", 200, Body(R"({"ad_provider": "max", "smart_type": "2"}, {"ad_provider": "is"})"));
    ProviderWorld w(server.Url("/ads.json"));
    ASSERT_TRUE(w.WaitLoaded());
    EXPECT_EQ(w.adds->PrefKey, Adds::AdPrefKey::IronSource);
    EXPECT_EQ(w.adds->smartType, Adds::SmartType::Dual);
    EXPECT_EQ(server.Hits("/ads.json"), 1);
    EXPECT_FALSE(AdsProvider::IdsMatched()) << "the first entry carries no ids";
}

TEST(AdsProvider, EmptyLinkFallsBackWithoutADownload) {
    ProviderWorld w("");
    w.world.Step(10);
    EXPECT_FALSE(AdsProvider::Is_JsonLoaded());
    EXPECT_EQ(w.adds->DisableInhouse, Adds::Status::Yes);
    // The four built-in identifiers are collected even when there is nothing to download.
    EXPECT_EQ(w.provider->AddidsFromScript.size(), 4u);
}

TEST(AdsProvider, ProviderDestroyedMidDownloadStillEndsLoaded) {
    engine::testing::LoopbackHttpServer server;
    server.Route("/ads.json", 200, kGood);
    server.Delay("/ads.json", 5);
    ProviderWorld w(server.Url("/ads.json"));
    // A few frames let the download get under way while its answer is still seconds off.
    w.world.Step(3);
    // Takes the timer along with the provider, as both sit on this object. The pointers in w must
    // not be used afterwards, so the checks read static state and the facade.
    engine::Object::Destroy(&w.provider->GetGameObject());
    w.world.Step();
    // The answer is due after five seconds, so the flag comes from the destruction and not from a
    // finished transfer.
    EXPECT_TRUE(AdsProvider::Is_JsonLoaded());
    EXPECT_EQ(w.adds->DisableInhouse, Adds::Status::Yes);
}

TEST(AdsProvider, BundledSampleIsReadThroughAFileUrlByDefault) {
    // ProviderWorld would override the link, so this test builds its own objects on the plain
    // world.
    AdsWorld w;
    const auto link = AddIds::Get().JsonLink;
    // Searching backwards from position 0 can match just at the start, which makes this a test for
    // the prefix.
    EXPECT_EQ(link.rfind("file://", 0), 0u) << link;
    EXPECT_NE(link.find("config/AdConfig.json"), std::string::npos) << link;
    auto& go = w.world.Create("Provider");
    auto& timer = go.AddComponent<VexAds::VexTimer>();
    go.AddComponent<AdsProvider>();
    // Bounded by frames and without pauses: reading a local file needs no server to answer.
    for (int i = 0; i < 20 && !AdsProvider::Is_JsonLoaded(); ++i) w.world.Step();
    ASSERT_TRUE(AdsProvider::Is_JsonLoaded());
    EXPECT_TRUE(AdsProvider::FallbackReason().empty()) << AdsProvider::FallbackReason();
    EXPECT_EQ(w.adds->PrefKey, Adds::AdPrefKey::Max);
    EXPECT_EQ(w.adds->BannerPrefKey, Adds::AdPrefKey::IronSource);
    EXPECT_EQ(w.adds->smartType, Adds::SmartType::Dual);
    EXPECT_FLOAT_EQ(timer.TimeToEnd, 45);
    EXPECT_FLOAT_EQ(timer.CoolDownTime, 10);
    EXPECT_TRUE(AdsProvider::IdsMatched());
}

// The build tooling's settings, beside the content and not part of it.
nlohmann::json BuildSettings() {
    // The settings folder is a sibling of the content folder, hence the step up to the parent.
    // Parsing throws if the file cannot be read.
    return nlohmann::json::parse(std::ifstream(std::filesystem::path(TALLOWBY_CONTENT_DIR).parent_path() / "config" / "build-settings.json"));
}

TEST(AdsProvider, KeystorePasswordNeverReachesTheLogOrTrace) {
    AdsWorld w;
    const std::string pass = BuildSettings()["KeyPass"].get<std::string>();
    ASSERT_EQ(pass.size(), 6u);
    // The game's own copy of the field stays empty, so there is no value for the ad layer to log.
    EXPECT_TRUE(AddIds::Get().KeyPass.empty());
    auto& go = w.world.Create("Provider");
    go.AddComponent<AdsProvider>();
    // Enough frames for the provider to read the bundled file and write its messages before the
    // log and trace are searched.
    w.world.Step(20);
    for (auto& e : w.world.runtime().GetLog().Entries()) EXPECT_EQ(e.message.find(pass), std::string::npos) << e.message;
    for (auto& r : w.world.runtime().GetTrace().Captured()) EXPECT_EQ(r.dump().find(pass), std::string::npos) << r.dump();
}

// Numbers and booleans come back as the text they were written in: 4.50 keeps its zero and 1E3 is
// not turned into 1000. The value table above relies on this to tell 50 from 5e1. Null stays null,
// so that it can count as absent.
TEST(AdsProvider, BodyTextsKeepTheirWrittenForm) {
    auto doc = AdsProvider::ParseBody(R"({"a": 45, "b": "45", "c": 4.50, "d": true, "e": null, "f": -7, "g": 1E3})");
    EXPECT_EQ(doc["a"], "45");
    EXPECT_EQ(doc["b"], "45");
    EXPECT_EQ(doc["c"], "4.50");
    EXPECT_EQ(doc["d"], "true");
    EXPECT_TRUE(doc["e"].is_null());
    EXPECT_EQ(doc["f"], "-7");
    EXPECT_EQ(doc["g"], "1E3");
    // The exceptions of the JSON library do not derive from std::runtime_error, so ParseBody has
    // to report bad input under this type itself. Callers that catch it depend on that.
    EXPECT_THROW(AdsProvider::ParseBody(std::string(100, '[')), std::runtime_error);
    EXPECT_THROW(AdsProvider::ParseBody("{\"a\": }"), std::runtime_error);
}

// ---- SDK keys and device type ----

TEST(SdkKeyManager, KeysComeFromSettingsAndResourceInTheirDocumentedForms) {
    engine::testing::World world;
    auto key = SdkKeyManager::GetSdkObject();
    ASSERT_TRUE(key);
    ASSERT_EQ(key->ApplovinSdkKey.size(), 86u);
    // Finding no character outside this set means that the whole key uses letters, digits,
    // underscore and hyphen.
    EXPECT_EQ(key->ApplovinSdkKey.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-"), std::string::npos);
    ASSERT_EQ(SdkKeyManager::Sdk_Keys().size(), 1u) << "only the key in use is shipped";
    EXPECT_EQ(SdkKeyManager::Sdk_Keys()[0].sdkKey, key->ApplovinSdkKey);
    // The lookup accepts an account name or, as checked below, the key itself; an unknown text
    // gives an empty result.
    const auto byName = SdkKeyManager::GetSDKProperty(SdkKeyManager::Sdk_Keys()[0].AccountName);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->sdkKey, key->ApplovinSdkKey);
    EXPECT_TRUE(SdkKeyManager::GetSDKProperty(key->ApplovinSdkKey));
    EXPECT_FALSE(SdkKeyManager::GetSDKProperty("nobody"));
    const auto& ids = AddIds::Get();
    for (const std::string* id : {&ids.AppLovinInterstitialId, &ids.AppLovinRVId, &ids.AppLovinBannerId}) {
        EXPECT_EQ(id->size(), 16u);
        EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    EXPECT_EQ(ids.LevelPlayAppkey.size(), 9u);
}

// Build-only settings (the signing password and the like) are the build tooling's: they are not in
// the game's content and the game does not read them, even from a file that still carries them.
TEST(AddIds, BuildOnlySettingsStayOutOfTheGame) {
    const char* const buildOnly[] = {"AppName", "Version", "Bundle", "KeyPass", "KeyPath", "AppleAppID"};
    const auto shipped = nlohmann::json::parse(std::ifstream(std::string(TALLOWBY_CONTENT_DIR) + "/config/AddIds.json"));
    const auto build = BuildSettings();
    // Both halves are needed: a build-only key must be missing from the shipped file and present
    // in the tooling's file, so deleting it from both would fail.
    for (const char* key : buildOnly) {
        EXPECT_FALSE(shipped.contains(key)) << key;
        EXPECT_TRUE(build.contains(key)) << key;
    }
    EXPECT_EQ(build["KeyPass"].get<std::string>().find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(build["KeyPath"], "1Keystore/new.jks");

    engine::testing::World world;
    const auto file = std::filesystem::temp_directory_path() / "tallowby-addids-buildonly.json";
    // One genuine identifier beside three build-only settings: the first must be applied and the
    // rest ignored, so Bundle stays 1 and does not become 7.
    std::ofstream(file) << R"({"AppLovinRVId": "0123456789abcdef", "KeyPass": "975310", "AppName": "Other", "Bundle": 7})";
    AddIds::LoadFrom(file);
    // The file can go at once, because LoadFrom has finished with it by the time it returns.
    std::filesystem::remove(file);
    const auto& ids = AddIds::Get();
    EXPECT_EQ(ids.AppLovinRVId, "0123456789abcdef");
    EXPECT_TRUE(ids.KeyPass.empty());
    EXPECT_EQ(ids.AppName, "Tallowby");
    EXPECT_EQ(ids.Bundle, 1);
    int warned = 0;
    for (auto& e : world.runtime().GetLog().Entries()) {
        // The warning may name the key but not repeat its value.
        EXPECT_EQ(e.message.find("975310"), std::string::npos) << e.message;
        if (e.message.find("\"KeyPass\" is a build-only setting") != std::string::npos) ++warned;
    }
    // Exactly one warning for the key: silence would hide the stale setting, and repeats would
    // fill the log.
    EXPECT_EQ(warned, 1);
}

// A screen in pixels with its density, and the class expected for it.
struct ScreenCase {
    int width, height;
    float dpi;
    DeviceTypeChecker::ENUM_Device_Type type;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " at " << c.dpi << " dpi"; }

class DeviceType : public ::testing::TestWithParam<ScreenCase> {};

// Either a long shape or a small diagonal makes a phone. 2400 x 1080 is 26 inches at 100 dpi but
// has a ratio of about 2.2, so it is a phone by shape. 1280 x 800 has a ratio of 1.6, but its
// diagonal of about 1509 pixels at 240 dpi is 6.3 inches, so it is a phone by size. 2048 x 1536 is
// neither and stays a tablet when turned on its side.
TEST_P(DeviceType, PhonesAreLongOrSmall) {
    const auto& c = GetParam();
    EXPECT_EQ(DeviceTypeChecker::Classify(c.width, c.height, c.dpi), c.type);
}

// 1920 x 1080 over 5.5 in: dpi 400.5; 2048 x 1536 over 9.7 in: dpi 264; 2400 x 1080 at 100 dpi is 26 in.
INSTANTIATE_TEST_SUITE_P(Table, DeviceType,
                         ::testing::Values(ScreenCase{1920, 1080, 400.5f, DeviceTypeChecker::ENUM_Device_Type::Phone},
                                           ScreenCase{2400, 1080, 100.0f, DeviceTypeChecker::ENUM_Device_Type::Phone},
                                           ScreenCase{2048, 1536, 264.0f, DeviceTypeChecker::ENUM_Device_Type::Tablet},
                                           ScreenCase{1536, 2048, 264.0f, DeviceTypeChecker::ENUM_Device_Type::Tablet},
                                           ScreenCase{1280, 800, 240.0f, DeviceTypeChecker::ENUM_Device_Type::Phone}));

}  // namespace
