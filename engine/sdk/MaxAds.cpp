/*
 * Forwards static calls to the ad backend held by the current AdNetworks and leaves a trace record
 * of the commands on the way. Each void method first writes its record, through Ad for loads and
 * shows or Sdk for the rest, and then calls the backend, so the request is on record before
 * whatever the backend does in answer. Queries return the backend's value directly. No state is
 * kept here; the results of loads and shows come back through the signals of Events.
 */
#include "engine/sdk/MaxAds.h"

#include "engine/sdk/AdNetworks.h"
#include "engine/sdk/AdTrace.h"

namespace engine::sdk {

namespace {
// Looked up afresh on each call, not cached, so the static methods hold no reference to the
// AdNetworks of an earlier runtime.
AdNetworks& N() { return AdNetworks::Current(); }
MaxBackend& B() { return N().Max(); }
// extra is taken by value and gets the keys call and unit written last, so an entry of the same
// name passed in would be overwritten.
void Ad(AdFormat f, AdEvent e, const char* call, const std::string& unit, nlohmann::json extra = nlohmann::json::object()) {
    extra["call"] = call;
    extra["unit"] = unit;
    TraceAd(Network::AppLovin, f, e, extra);
}
void Sdk(const char* call, nlohmann::json extra = nlohmann::json::object()) { TraceSdk(Network::AppLovin, call, extra); }
}  // namespace

// Subscriptions are made on the signals of the current AdNetworks, not on the backend.
MaxEvents& MaxAds::Events() { return N().MaxCallbacks(); }

void MaxAds::SetSdkKey(const std::string& key) {
    // The key itself is a secret of the account: only whether one was given is recorded.
    Sdk("SetSdkKey", {{"given", !key.empty()}});
    // An empty key is passed on as well; what it means is left to the backend.
    B().SetSdkKey(key);
}

void MaxAds::InitialiseSdk() {
    Sdk("InitialiseSdk");
    B().Initialise();
}

bool MaxAds::IsInitialised() { return B().IsInitialised(); }

void MaxAds::CreateBanner(const std::string& unit, BannerPosition position) {
    Ad(AdFormat::Banner, AdEvent::Load, "CreateBanner", unit, {{"position", BannerPositionName(position)}});
    B().CreateBanner(unit, position);
}

void MaxAds::SetBannerWidth(const std::string& unit, float width) {
    Sdk("SetBannerWidth", {{"unit", unit}, {"width", width}});
    B().SetBannerWidth(unit, width);
}

void MaxAds::ShowBanner(const std::string& unit) {
    Ad(AdFormat::Banner, AdEvent::Show, "ShowBanner", unit);
    B().ShowBanner(unit);
}

void MaxAds::HideBanner(const std::string& unit) {
    Sdk("HideBanner", {{"unit", unit}});
    B().HideBanner(unit);
}

void MaxAds::DestroyBanner(const std::string& unit) {
    Sdk("DestroyBanner", {{"unit", unit}});
    B().DestroyBanner(unit);
}

ScreenRect MaxAds::GetBannerLayout(const std::string& unit) { return B().BannerLayout(unit); }
float MaxAds::GetScreenDensity() { return B().ScreenDensity(); }
float MaxAds::GetAdaptiveBannerHeight(float width) { return B().AdaptiveBannerHeight(width); }

void MaxAds::CreateMediumRect(const std::string& unit, BannerPosition position) {
    Ad(AdFormat::MRec, AdEvent::Load, "CreateMediumRect", unit, {{"position", BannerPositionName(position)}});
    B().CreateMediumRect(unit, position);
}

void MaxAds::SetMediumRectWidth(const std::string& unit, float width) {
    Sdk("SetMediumRectWidth", {{"unit", unit}, {"width", width}});
    B().SetMediumRectWidth(unit, width);
}

void MaxAds::ShowMediumRect(const std::string& unit) {
    Ad(AdFormat::MRec, AdEvent::Show, "ShowMediumRect", unit);
    B().ShowMediumRect(unit);
}

void MaxAds::HideMediumRect(const std::string& unit) {
    Sdk("HideMediumRect", {{"unit", unit}});
    B().HideMediumRect(unit);
}

void MaxAds::DestroyMediumRect(const std::string& unit) {
    Sdk("DestroyMediumRect", {{"unit", unit}});
    B().DestroyMediumRect(unit);
}

void MaxAds::LoadInterstitial(const std::string& unit) {
    Ad(AdFormat::Interstitial, AdEvent::Load, "LoadInterstitial", unit);
    B().LoadInterstitial(unit);
}

bool MaxAds::IsInterstitialReady(const std::string& unit) { return B().IsInterstitialReady(unit); }

void MaxAds::ShowInterstitial(const std::string& unit, const std::string& placement, const std::string& customData) {
    // Keep this ahead of the backend call: the sandbox's StartShow asks the same AdNetworks
    // whether the impression is an app-open one.
    N().NoteInterstitialShow(Network::AppLovin);
    // An app-open ad is shown through the interstitial call, so the traced format tells the two
    // apart while the call name stays ShowInterstitial.
    Ad(N().AppOpenRequested() ? AdFormat::AppOpen : AdFormat::Interstitial, AdEvent::Show, "ShowInterstitial", unit);
    B().ShowInterstitial(unit, placement, customData);
}

void MaxAds::LoadRewarded(const std::string& unit) {
    Ad(AdFormat::Rewarded, AdEvent::Load, "LoadRewarded", unit);
    B().LoadRewarded(unit);
}

bool MaxAds::IsRewardedReady(const std::string& unit) { return B().IsRewardedReady(unit); }

void MaxAds::ShowRewarded(const std::string& unit, const std::string& placement, const std::string& customData) {
    Ad(AdFormat::Rewarded, AdEvent::Show, "ShowRewarded", unit);
    B().ShowRewarded(unit, placement, customData);
}

void MaxAds::ShowMediationDebugger() {
    Sdk("ShowMediationDebugger");
    B().ShowMediationDebugger();
}

}  // namespace engine::sdk
