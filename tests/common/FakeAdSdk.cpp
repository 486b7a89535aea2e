/*
 * Plays two ad networks for tests. Requests from the engine are recorded in one list shared by
 * both fakes and get no answer of their own; readiness and layout queries are answered without a
 * record. The test acts as the network by calling methods such as CompleteInit, Loaded or Closed,
 * which update the fake's state where needed and then raise the matching sdk callback. FakeAdSdk
 * creates both fakes, hands them to the runtime's AdNetworks, keeps references for the test and
 * counts recorded calls.
 */
#include "tests/common/FakeAdSdk.h"

#include "engine/sdk/SdkCallbacks.h"

namespace engine::testing {

namespace cb = sdk::callbacks;
using sdk::AdFormat;
using sdk::LevelPlayFormat;

namespace {
// A format other than rewarded, banner or medium rectangle is labelled "INTER". Revenue keeps its
// default here; RevenuePaid fills it in on its own copy.
sdk::AdInfo Info(const std::string& unit, AdFormat f, const std::string& placement = "") {
    sdk::AdInfo i;
    i.adUnitId = unit;
    i.adFormat = f == AdFormat::Rewarded ? "REWARDED" : f == AdFormat::Banner ? "BANNER" : f == AdFormat::MRec ? "MREC" : "INTER";
    i.networkName = "Fake";
    i.placement = placement;
    return i;
}
// Gives widths a short, stable text for the records. std::to_string writes six decimals, so 320
// becomes "320.000000", loses its trailing zeros to give "320." and then the bare point to give
// "320"; 0.5 stays "0.5". The point stops the trimming, so zeros of the whole part survive.
std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
AdFormat Of(LevelPlayFormat f) { return f == LevelPlayFormat::Rewarded ? AdFormat::Rewarded : f == LevelPlayFormat::Banner ? AdFormat::Banner : AdFormat::Interstitial; }
}  // namespace

// ---- first network ---------------------------------------------------------------------------

void FakeMaxSdk::Record(const std::string& op, const std::string& unit, const std::string& args) { calls_->push_back({"AppLovin", op, unit, args}); }

// The flag is set before the callback is raised, so a handler already finds the fake initialised.
// The other methods that change state keep to this order too.
void FakeMaxSdk::CompleteInit() {
    initialised = true;
    cb::MaxInitialised();
}
// Only interstitials and rewarded ads have a readiness query, so only they enter the set; for
// banners and medium rectangles the callback is all that happens.
void FakeMaxSdk::Loaded(AdFormat f, const std::string& unit) {
    if (f == AdFormat::Interstitial || f == AdFormat::Rewarded) ready_.insert({f, unit});
    cb::MaxLoaded(f, unit, Info(unit, f));
}
// A failed load also takes back the readiness left by an earlier load of the same unit. Erasing a
// unit that is not in the set does nothing.
void FakeMaxSdk::LoadFails(AdFormat f, const std::string& unit, int code) {
    ready_.erase({f, unit});
    cb::MaxLoadFailed(f, unit, {code, code == sdk::error::kNoFill ? "No Fill" : "load failed"});
}
void FakeMaxSdk::Displayed(AdFormat f, const std::string& unit) { cb::MaxDisplayed(f, unit, Info(unit, f)); }
void FakeMaxSdk::DisplayFails(AdFormat f, const std::string& unit, int code) { cb::MaxDisplayFailed(f, unit, {code, "display failed"}, Info(unit, f)); }
void FakeMaxSdk::Clicked(AdFormat f, const std::string& unit) { cb::MaxClicked(f, unit, Info(unit, f)); }
void FakeMaxSdk::Closed(AdFormat f, const std::string& unit) { cb::MaxHidden(f, unit, Info(unit, f)); }
void FakeMaxSdk::Rewarded(const std::string& unit, const std::string& label, int amount) { cb::MaxRewardReceived(unit, {label, amount}, Info(unit, AdFormat::Rewarded)); }
void FakeMaxSdk::RevenuePaid(AdFormat f, const std::string& unit, double revenue) {
    auto i = Info(unit, f);
    i.revenue = revenue;
    cb::MaxRevenuePaid(f, unit, i);
}
void FakeMaxSdk::Expanded(AdFormat f, const std::string& unit) { cb::MaxExpanded(f, unit, Info(unit, f)); }
void FakeMaxSdk::Collapsed(AdFormat f, const std::string& unit) { cb::MaxCollapsed(f, unit, Info(unit, f)); }
// Changes readiness without raising a callback, so a test can make the query's answer differ from
// what the events have reported.
void FakeMaxSdk::SetReady(AdFormat f, const std::string& unit, bool ready) {
    if (ready)
        ready_.insert({f, unit});
    else
        ready_.erase({f, unit});
}

void FakeMaxSdk::SetSdkKey(const std::string& key) {
    sdkKey = key;
    Record("SetSdkKey");
}
// Notes the request only; initialised stays false until the test calls CompleteInit, which lets it
// examine the time in between.
void FakeMaxSdk::Initialise() {
    initialiseRequested = true;
    Record("InitialiseSdk");
}
// A new banner starts hidden with width 0. Creating the same unit again replaces its entry, so an
// earlier width and shown state are lost.
void FakeMaxSdk::CreateBanner(const std::string& unit, sdk::BannerPosition position) {
    banners[unit] = {position, 0, false};
    Record("CreateBanner", unit, sdk::BannerPositionName(position));
}
// For a unit that was never created, or was destroyed, no entry appears, but the call is still
// recorded. The show and hide methods work the same way.
void FakeMaxSdk::SetBannerWidth(const std::string& unit, float width) {
    if (auto it = banners.find(unit); it != banners.end()) it->second.width = width;
    Record("SetBannerWidth", unit, Num(width));
}
void FakeMaxSdk::ShowBanner(const std::string& unit) {
    if (auto it = banners.find(unit); it != banners.end()) it->second.shown = true;
    Record("ShowBanner", unit);
}
void FakeMaxSdk::HideBanner(const std::string& unit) {
    if (auto it = banners.find(unit); it != banners.end()) it->second.shown = false;
    Record("HideBanner", unit);
}
void FakeMaxSdk::DestroyBanner(const std::string& unit) {
    banners.erase(unit);
    Record("DestroyBanner", unit);
}
// The height is worked out from the current width, so it follows SetBannerWidth. The origin is (0,
// 0) whatever position was requested, and an unknown unit gets a default rectangle.
sdk::ScreenRect FakeMaxSdk::BannerLayout(const std::string& unit) const {
    auto it = banners.find(unit);
    if (it == banners.end()) return {};
    return {0, 0, it->second.width, AdaptiveBannerHeight(it->second.width)};
}
// Starts at width 300, unlike a banner's 0. Medium rectangles have their own map, so one unit name
// can be used for both kinds without either touching the other.
void FakeMaxSdk::CreateMediumRect(const std::string& unit, sdk::BannerPosition position) {
    mediumRects[unit] = {position, 300, false};
    Record("CreateMediumRect", unit, sdk::BannerPositionName(position));
}
void FakeMaxSdk::SetMediumRectWidth(const std::string& unit, float width) {
    if (auto it = mediumRects.find(unit); it != mediumRects.end()) it->second.width = width;
    Record("SetMediumRectWidth", unit, Num(width));
}
void FakeMaxSdk::ShowMediumRect(const std::string& unit) {
    if (auto it = mediumRects.find(unit); it != mediumRects.end()) it->second.shown = true;
    Record("ShowMediumRect", unit);
}
void FakeMaxSdk::HideMediumRect(const std::string& unit) {
    if (auto it = mediumRects.find(unit); it != mediumRects.end()) it->second.shown = false;
    Record("HideMediumRect", unit);
}
void FakeMaxSdk::DestroyMediumRect(const std::string& unit) {
    mediumRects.erase(unit);
    Record("DestroyMediumRect", unit);
}
// Loading is only recorded; the unit becomes ready when the test calls Loaded or SetReady.
void FakeMaxSdk::LoadInterstitial(const std::string& unit) { Record("LoadInterstitial", unit); }
bool FakeMaxSdk::IsInterstitialReady(const std::string& unit) const { return ready_.count({AdFormat::Interstitial, unit}) > 0; }
// Showing uses the ad up: the unit is not ready again until another Loaded or SetReady. No display
// callback follows by itself, so the test has to call Displayed or DisplayFails. Placement and
// custom data are joined by a comma, so "menu" and "x" are recorded as "menu,x".
void FakeMaxSdk::ShowInterstitial(const std::string& unit, const std::string& placement, const std::string& customData) {
    ready_.erase({AdFormat::Interstitial, unit});
    Record("ShowInterstitial", unit, placement + "," + customData);
}
void FakeMaxSdk::LoadRewarded(const std::string& unit) { Record("LoadRewarded", unit); }
bool FakeMaxSdk::IsRewardedReady(const std::string& unit) const { return ready_.count({AdFormat::Rewarded, unit}) > 0; }
// Used up like an interstitial. Showing pays no reward; that takes a separate call of Rewarded.
void FakeMaxSdk::ShowRewarded(const std::string& unit, const std::string& placement, const std::string& customData) {
    ready_.erase({AdFormat::Rewarded, unit});
    Record("ShowRewarded", unit, placement + "," + customData);
}
void FakeMaxSdk::ShowMediationDebugger() {
    ++debuggerShown;
    Record("ShowMediationDebugger");
}

// ---- second network --------------------------------------------------------------------------

void FakeLevelPlaySdk::Record(const std::string& op, const std::string& args) { calls_->push_back({"LevelPlay", op, "", args}); }

void FakeLevelPlaySdk::CompleteInit() {
    initialised = true;
    cb::LevelPlayInitialised();
}
// Readiness is one flag per format here, not a set of units, and ShowInterstitial or a failed load
// clears it.
void FakeLevelPlaySdk::InterstitialReady() {
    interstitialReady = true;
    cb::LevelPlayInterstitialReady(Info("", AdFormat::Interstitial));
}
void FakeLevelPlaySdk::InterstitialLoadFails(int code) {
    interstitialReady = false;
    cb::LevelPlayInterstitialLoadFailed({code, "No Fill"});
}
void FakeLevelPlaySdk::RewardedAvailable() {
    rewardedAvailable = true;
    cb::LevelPlayRewardedAvailable(Info("", AdFormat::Rewarded));
}
void FakeLevelPlaySdk::RewardedUnavailable() {
    rewardedAvailable = false;
    cb::LevelPlayRewardedUnavailable();
}
void FakeLevelPlaySdk::Opened(LevelPlayFormat f) { cb::LevelPlayOpened(f, Info("", Of(f))); }
void FakeLevelPlaySdk::ShowSucceeded() { cb::LevelPlayInterstitialShowSucceeded(Info("", AdFormat::Interstitial)); }
void FakeLevelPlaySdk::ShowFails(LevelPlayFormat f, int code) { cb::LevelPlayShowFailed(f, {code, "show failed"}, Info("", Of(f))); }
// The same fixed placement and reward go along with a click whatever the format is.
void FakeLevelPlaySdk::Clicked(LevelPlayFormat f) { cb::LevelPlayClicked(f, {"DefaultRewardedVideo", "coins", 1}, Info("", Of(f))); }
void FakeLevelPlaySdk::Closed(LevelPlayFormat f) { cb::LevelPlayClosed(f, Info("", Of(f))); }
// The placement is passed twice, in the reward and in the ad info, so a handler may read it from
// either.
void FakeLevelPlaySdk::Rewarded(const std::string& placement, const std::string& rewardName, int amount) {
    cb::LevelPlayRewarded({placement, rewardName, amount}, Info("", AdFormat::Rewarded, placement));
}
void FakeLevelPlaySdk::BannerLoaded() { cb::LevelPlayBannerLoaded(Info("", AdFormat::Banner)); }
void FakeLevelPlaySdk::BannerLoadFails(int code) { cb::LevelPlayBannerLoadFailed({code, "No Fill"}); }
void FakeLevelPlaySdk::BannerScreenPresented() { cb::LevelPlayBannerScreenPresented(Info("", AdFormat::Banner)); }
void FakeLevelPlaySdk::BannerScreenDismissed() { cb::LevelPlayBannerScreenDismissed(Info("", AdFormat::Banner)); }
void FakeLevelPlaySdk::BannerLeftApplication() { cb::LevelPlayBannerLeftApplication(Info("", AdFormat::Banner)); }
void FakeLevelPlaySdk::Impression(double revenue) { cb::LevelPlayImpression({"", "Fake", "", revenue}); }

void FakeLevelPlaySdk::SetPauseGameWhileAdShows(bool pause) {
    pauseGame = pause;
    Record("SetPauseGame", pause ? "true" : "false");
}
void FakeLevelPlaySdk::ValidateIntegration() {
    ++integrationChecks;
    Record("ValidateIntegration");
}
// Pairs are appended, so a key set twice is kept twice and in order.
void FakeLevelPlaySdk::SetMetaData(const std::string& key, const std::string& value) {
    metaData.emplace_back(key, value);
    Record("SetMetaData", key + "," + value);
}
// The record holds the operation's name only; the key and the formats have to be read from the
// fields.
void FakeLevelPlaySdk::Init(const std::string& key, const std::vector<LevelPlayFormat>& f) {
    appKey = key;
    formats = f;
    initialiseRequested = true;
    Record("Init");
}
// The record names the position alone, so a test of the size reads bannerSize. The request flag
// stays set until DestroyBanner, whether or not a load result is raised.
void FakeLevelPlaySdk::LoadBanner(sdk::BannerSize size, sdk::BannerPosition position) {
    bannerRequested = true;
    bannerSize = size;
    bannerPosition = position;
    Record("LoadBanner", sdk::BannerPositionName(position));
}
void FakeLevelPlaySdk::DestroyBanner() {
    bannerRequested = false;
    Record("DestroyBanner");
}
void FakeLevelPlaySdk::LoadInterstitial() { Record("LoadInterstitial"); }
void FakeLevelPlaySdk::ShowInterstitial(const std::string& placement) {
    interstitialReady = false;
    Record("ShowInterstitial", placement);
}
void FakeLevelPlaySdk::LoadRewardedVideo() { Record("LoadRewardedVideo"); }
void FakeLevelPlaySdk::ShowRewardedVideo(const std::string& placement) {
    rewardedAvailable = false;
    Record("ShowRewardedVideo", placement);
}
void FakeLevelPlaySdk::OnApplicationPause(bool paused) {
    pauses.push_back(paused);
    Record("OnApplicationPause", paused ? "true" : "false");
}

// ---- both ------------------------------------------------------------------------------------

namespace {
// Takes the reference before the unique_ptr is moved into install, as the pointer is empty
// afterwards. The new owner decides the fake's lifetime, so the reference holds only as long as
// that owner keeps the object.
template <class T, class Install>
T& Put(std::shared_ptr<std::vector<FakeAdCall>> calls, Install&& install) {
    auto fake = std::make_unique<T>(std::move(calls));
    T& ref = *fake;
    install(std::move(fake));
    return ref;
}
}  // namespace

// Put receives a copy of the shared pointer, so calls_ has to be initialised before the two fakes.
// Members are initialised in the order of their declaration, not of this list, so the header must
// declare calls_ first. The lambdas use the parameter because runtime_ is set last.
FakeAdSdk::FakeAdSdk(Runtime& runtime)
    : calls_(std::make_shared<std::vector<FakeAdCall>>()),
      max(Put<FakeMaxSdk>(calls_, [&](auto p) { runtime.Get<sdk::AdNetworks>().SetMax(std::move(p)); })),
      levelPlay(Put<FakeLevelPlaySdk>(calls_, [&](auto p) { runtime.Get<sdk::AdNetworks>().SetLevelPlay(std::move(p)); })),
      runtime_(runtime) {}

void FakeAdSdk::Deliver() { runtime_.Get<sdk::AdNetworks>().DeliverAll(); }

// An empty unit matches every record of the operation. With loads recorded for units "a" and "b",
// asking without a unit gives 2 and asking for "a" gives 1.
int FakeAdSdk::Count(const std::string& network, const std::string& op, const std::string& unit) const {
    int n = 0;
    for (auto& c : *calls_)
        if (c.network == network && c.op == op && (unit.empty() || c.unit == unit)) ++n;
    return n;
}

}  // namespace engine::testing
