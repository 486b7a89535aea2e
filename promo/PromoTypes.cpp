#include "promo/PromoTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "promo/AppTracking.h"
#include "promo/CrossPromoController.h"
#include "promo/GDPRScript.h"
#include "promo/GetRegion.h"
#include "promo/IH_AdsManager.h"
#include "promo/IH_VideoAdsManager.h"

void RegisterPromoTypes() {
    auto& reg = engine::ComponentRegistry::Global();
    reg.Register<CrossPromoController>("CrossPromoController")
        .Field("ShowAdOnStart", &CrossPromoController::ShowAdOnStart)
        .Field("RefreshTime", &CrossPromoController::RefreshTime)
        .Field("DescriptorUrl", &CrossPromoController::DescriptorUrl)
        .Field("LogOn", &CrossPromoController::LogOn)
        .Field("PromoWindow", &CrossPromoController::PromoWindow)
        .Field("PlayBtn", &CrossPromoController::PlayBtn)
        .Field("OkBtn", &CrossPromoController::OkBtn)
        .Field("PromoImage", &CrossPromoController::PromoImage)
        .Field("inHouse", &CrossPromoController::inHouse)
        .Field("UseOldFile", &CrossPromoController::UseOldFile)
        .Field("GAString", &CrossPromoController::GAString)
        .Field("AppName", &CrossPromoController::AppName)
        .Field("AppIcon", &CrossPromoController::AppIcon)
        .Field("AppOpenAppName", &CrossPromoController::AppOpenAppName)
        .Field("AppOpenAppIcon", &CrossPromoController::AppOpenAppIcon)
        .Operation("FetchInhouseData", &CrossPromoController::FetchInhouseData)
        .Operation("ShowAd", &CrossPromoController::ShowAd)
        .Operation("HideInhouseAd", &CrossPromoController::HideInhouseAd)
        .Operation("InhouseAnalytics", &CrossPromoController::InhouseAnalytics)
        .Operation("ShowBanner", &CrossPromoController::ShowBanner)
        .Operation("HideNativeBanner", &CrossPromoController::HideNativeBanner);
    reg.Register<IH_AdsManager>("IH_AdsManager")
        .Field("Big", &IH_AdsManager::Big)
        .Field("Native", &IH_AdsManager::Native)
        .Field("TopBanner", &IH_AdsManager::TopBanner)
        .Field("SmartBanner", &IH_AdsManager::SmartBanner)
        .Field("InHouseAd", &IH_AdsManager::InHouseAd)
        .Field("Icon", &IH_AdsManager::Icon)
        .Operation("DestroyCrossPromo", &IH_AdsManager::DestroyCrossPromo);
    reg.Register<IH_VideoAdsManager>("IH_VideoAdsManager")
        .Field("DescriptorUrl", &IH_VideoAdsManager::DescriptorUrl)
        .Field("FetchOnStart", &IH_VideoAdsManager::FetchOnStart)
        .Operation("FetchVideos", &IH_VideoAdsManager::FetchVideos);
    reg.Register<GetRegion>("GetRegion");
    reg.Register<GDPRScript>("GDPRScript");
    reg.Register<AppTracking>("AppTracking").Operation("ShowTracking", &AppTracking::ShowTracking);
}
