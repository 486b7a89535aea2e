/*
 * Registers the ad components and their static wrapper with the engine's global registry under
 * text names. Components expose fields, which are data members reachable by name, and operations,
 * which are methods callable by name; static operations need no component. The strings are the
 * contract with scripts and level data: a C++ member can be renamed freely, but changing its
 * string breaks the data that uses it.
 */
#include "ads/AdsTypes.h"

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsManager.h"
#include "ads/AdsProvider.h"
#include "ads/PopupView.h"
#include "ads/SdkKeyScriptable.h"
#include "ads/VexAnalytics.h"
#include "engine/core/Debug.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterAdsTypes() {
    auto& reg = engine::ComponentRegistry::Global();
    // The values of DisableInhouse, DisableIAP and LogImpressions are only starting values, since
    // AdsProvider overwrites them when it falls back.
    reg.Register<Adds>("Adds")
        .Field("Banner", &Adds::Banner)
        .Field("smartType", &Adds::smartType)
        .Field("DisableAds", &Adds::DisableAds)
        .Field("DisableInhouse", &Adds::DisableInhouse)
        .Field("DisableIAP", &Adds::DisableIAP)
        .Field("CanShowBannerHideBtn", &Adds::CanShowBannerHideBtn)
        .Field("PrefKey", &Adds::PrefKey)
        .Field("BannerPrefKey", &Adds::BannerPrefKey)
        .Field("Ads", &Adds::Ads)
        .Field("LogImpressions", &Adds::LogImpressions)
        .Field("LowMemoryDevice", &Adds::LowMemoryDevice);
    // Has no fields to set: Start takes the link from AddIds.
    reg.Register<AdsProvider>("AdsProvider");
    reg.Register<PopupView>("PopupView").Operation("ShowRNow", &PopupView::ShowRNow).Operation("ShowNativeRating", &PopupView::ShowNativeRating);
    // These operations call the component directly, so an exception is not swallowed as it is by
    // the AdsManager wrapper. Each takes one argument at most. ShowAdsWithADLoading, with two, and
    // ShowRewardedAds, with a callback, are reached through the static operations below.
    // RateAtAppstore, MoreGamesNative, RateHere and ImpressionData have empty bodies, so calling
    // them does nothing.
    reg.Register<AddsCalling>("AddsCalling")
        .Field("ShowFailOverBanner", &AddsCalling::ShowFailOverBanner)
        .Field("ShowFailOverNativeBanner", &AddsCalling::ShowFailOverNativeBanner)
        .Operation("ShowAds", &AddsCalling::ShowAds)
        .Operation("ShowInAppsAdds", &AddsCalling::ShowInAppsAdds)
        .Operation("ShowAppOpenAd", &AddsCalling::ShowAppOpenAd)
        .Operation("RestrictAppOpenOnClickedEvents", &AddsCalling::RestrictAppOpenOnClickedEvents)
        .Operation("AppOpenState", &AddsCalling::AppOpenState)
        .Operation("ShowBanner", &AddsCalling::ShowBanner)
        .Operation("ShowBannerLeft", &AddsCalling::ShowBannerLeft)
        .Operation("ShowBannerRight", &AddsCalling::ShowBannerRight)
        .Operation("HideBanner", &AddsCalling::HideBanner)
        .Operation("HideNativeBanner", &AddsCalling::HideNativeBanner)
        .Operation("HideAllAds", &AddsCalling::HideAllAds)
        .Operation("RemoveAdds", &AddsCalling::RemoveAdds)
        .Operation("ShowBannerToturial", &AddsCalling::ShowBannerToturial)
        .Operation("ShowInHouseBanner", &AddsCalling::ShowInHouseBanner)
        .Operation("ShowNativeAd", &AddsCalling::ShowNativeAd)
        .Operation("ShowNativeInhouseAd", &AddsCalling::ShowNativeInhouseAd)
        .Operation("StopTheTime", &AddsCalling::StopTheTime)
        .Operation("ResumeTheTime", &AddsCalling::ResumeTheTime)
        .Operation("ShowRating", &AddsCalling::ShowRating)
        .Operation("MoreGames", &AddsCalling::MoreGames)
        .Operation("OpenPrivacyPolicy", &AddsCalling::OpenPrivacyPolicy)
        .Operation("ShowNativeRating", &AddsCalling::ShowNativeRating)
        .Operation("RateAtAppstore", &AddsCalling::RateAtAppstore)
        .Operation("MoreGamesNative", &AddsCalling::MoreGamesNative)
        .Operation("RateHere", &AddsCalling::RateHere)
        .Operation("ImpressionData", &AddsCalling::ImpressionData);
    reg.Register<VexAds::VexAnalytics>("VexAnalytics").Field("Delay", &VexAds::VexAnalytics::Delay).Operation("LogScreen", &VexAds::VexAnalytics::LogScreen);
    SdkKeyScriptable::RegisterLoader();

    // The facade's static wrapper, for input scripts and level data.
    reg.StaticOperation("AdsManager.Interstitial_Ad", &AdsManager::Interstitial_Ad);
    // Data supplies only the time; ConsiderTime is fixed to true. The unary plus turns the lambda
    // into a plain function pointer, here and in the lambdas below.
    reg.StaticOperation("AdsManager.Interstitial_Ad_WithAdLoading", +[](float time) { AdsManager::Interstitial_Ad_WithAdLoading(time, true); });
    // Data cannot pass a callback, so the request carries an empty reward: an ad may show, but
    // nothing is paid for it.
    reg.StaticOperation("AdsManager.Rewarded_Ad", +[] { AdsManager::Rewarded_Ad(nullptr); });
    reg.StaticOperation("AdsManager.Analytics", &AdsManager::Analytics);
    reg.StaticOperation("AdsManager.Rate_Us", &AdsManager::Rate_Us);
    reg.StaticOperation("AdsManager.ShowNativeRating", &AdsManager::ShowNativeRating);
    reg.StaticOperation("AdsManager.MoreGames", &AdsManager::MoreGames);
    reg.StaticOperation("AdsManager.RestrictAppOpen", &AdsManager::RestrictAppOpen);
    reg.StaticOperation("AdsManager.Privacy_Policy", +[](std::string link) {
        // Privacy_Policy throws when there is no facade, unlike the other wrapper calls. Catching
        // here gives data-driven callers a logged error instead, while C++ callers still receive
        // the exception.
        try {
            AdsManager::Privacy_Policy(link);
        } catch (const std::exception& e) {
            engine::Debug::LogError(std::string("AdsManager.Privacy_Policy: ") + e.what());
        }
    });
    // The function does nothing, but registering it keeps the name callable from data.
    reg.StaticOperation("AdsManager.Unload_Resources", &AdsManager::Unload_Resources);
}
