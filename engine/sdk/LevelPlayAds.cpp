/*
 * Forwards the game's static calls to the LevelPlay backend of the current runtime. Commands are
 * traced first and then passed on, so the call's record precedes whatever the backend does in
 * response; the plain queries are passed on untraced. The facade holds no state of its own: the
 * backend, the signals and the app-open marks all live in AdNetworks.
 */
#include "engine/sdk/LevelPlayAds.h"

#include "engine/sdk/AdNetworks.h"
#include "engine/sdk/AdTrace.h"

namespace engine::sdk {

namespace {
AdNetworks& N() { return AdNetworks::Current(); }
// Looked up afresh on each call, since Configure and SetLevelPlay replace the backend; a stored
// reference would dangle.
LevelPlayBackend& B() { return N().LevelPlay(); }
void Ad(AdFormat f, AdEvent e, const char* call, nlohmann::json extra = nlohmann::json::object()) {
    // The extras are taken by value so the call name can be added here; it overwrites a "call" the
    // caller passed.
    extra["call"] = call;
    TraceAd(Network::LevelPlay, f, e, extra);
}
void Sdk(const char* call, nlohmann::json extra = nlohmann::json::object()) { TraceSdk(Network::LevelPlay, call, extra); }
const char* SizeName(BannerSize s) {
    switch (s) {
        case BannerSize::Banner: return "Banner";
        case BannerSize::Large: return "Large";
        case BannerSize::Rectangle: return "Rectangle";
        case BannerSize::Smart: return "Smart";
    }
    return "?";
}
}  // namespace

// The signals belong to AdNetworks rather than the backend, so subscriptions survive a change of
// backend.
LevelPlayEvents& LevelPlayAds::Events() { return N().LevelPlayCallbacks(); }

void LevelPlayAds::SetPauseGame(bool pause) {
    Sdk("SetPauseGame", {{"pause", pause}});
    B().SetPauseGameWhileAdShows(pause);
}

void LevelPlayAds::ValidateIntegration() {
    Sdk("ValidateIntegration");
    B().ValidateIntegration();
}

void LevelPlayAds::SetMetaData(const std::string& key, const std::string& value) {
    Sdk("SetMetaData", {{"key", key}, {"value", value}});
    B().SetMetaData(key, value);
}

std::string LevelPlayAds::GetEngineVersion() { return B().EngineVersion(); }

void LevelPlayAds::Init(const std::string& appKey, const std::vector<LevelPlayFormat>& formats) {
    // The app key belongs to the publisher's account: only whether one was given is recorded.
    Sdk("Init", {{"given", !appKey.empty()}});
    std::vector<LevelPlayFormat> all = formats;
    // The backend therefore never receives an empty list from here.
    if (all.empty()) all = {LevelPlayFormat::Interstitial, LevelPlayFormat::Rewarded, LevelPlayFormat::Banner};
    B().Init(appKey, all);
}

bool LevelPlayAds::IsInitialised() { return B().IsInitialised(); }

void LevelPlayAds::LoadBanner(BannerSize size, BannerPosition position) {
    Ad(AdFormat::Banner, AdEvent::Load, "LoadBanner", {{"size", SizeName(size)}, {"position", BannerPositionName(position)}});
    B().LoadBanner(size, position);
}

void LevelPlayAds::DestroyBanner() {
    Sdk("DestroyBanner");
    B().DestroyBanner();
}

bool LevelPlayAds::IsInterstitialReady() { return B().IsInterstitialReady(); }

void LevelPlayAds::LoadInterstitial() {
    Ad(AdFormat::Interstitial, AdEvent::Load, "LoadInterstitial");
    B().LoadInterstitial();
}

void LevelPlayAds::ShowInterstitial(const std::string& placement) {
    // Must run before the backend is asked to show. Callbacks arrive in later frames, when the
    // AppOpenShow scope may have ended, so the mark stored here is what lets Deliver still trace
    // them as app_open.
    N().NoteInterstitialShow(Network::LevelPlay);
    Ad(N().AppOpenRequested() ? AdFormat::AppOpen : AdFormat::Interstitial, AdEvent::Show, "ShowInterstitial", {{"placement", placement}});
    B().ShowInterstitial(placement);
}

bool LevelPlayAds::IsRewardedVideoAvailable() { return B().IsRewardedVideoAvailable(); }

void LevelPlayAds::LoadRewardedVideo() {
    Ad(AdFormat::Rewarded, AdEvent::Load, "LoadRewardedVideo");
    B().LoadRewardedVideo();
}

void LevelPlayAds::ShowRewardedVideo(const std::string& placement) {
    // Rewarded shows leave the app-open mark alone, even inside an AppOpenShow scope.
    Ad(AdFormat::Rewarded, AdEvent::Show, "ShowRewardedVideo", {{"placement", placement}});
    B().ShowRewardedVideo(placement);
}

void LevelPlayAds::OnApplicationPause(bool paused) {
    Sdk("OnApplicationPause", {{"paused", paused}});
    B().OnApplicationPause(paused);
}

}  // namespace engine::sdk
