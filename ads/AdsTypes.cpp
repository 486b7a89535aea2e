#include "ads/AdsTypes.h"

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsProvider.h"
#include "ads/PopupView.h"
#include "ads/SdkKeyScriptable.h"
#include "ads/VexAnalytics.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterAdsTypes() {
    auto& reg = engine::ComponentRegistry::Global();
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
    reg.Register<AdsProvider>("AdsProvider");
    reg.Register<PopupView>("PopupView").Operation("ShowRNow", &PopupView::ShowRNow).Operation("ShowNativeRating", &PopupView::ShowNativeRating);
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
}
