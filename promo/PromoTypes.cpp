/*
 * Describes the promotion components to the engine's global registry: each type gets a text name,
 * and its fields and operations are bound to names through member pointers. Each chain of calls
 * extends the registration that starts it. Types without a chain are known by name alone. The
 * strings are independent of the C++ identifiers, so renaming a member in code leaves its
 * registered name as it was, while editing a string changes the name that others must use.
 */
#include "promo/PromoTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "promo/AdsTestOpener.h"
#include "promo/AppTracking.h"
#include "promo/HideBanner.h"
#include "promo/HideBannerBtnController.h"
#include "promo/HideBannerHandler.h"
#include "promo/NativeAdsController.h"
#include "promo/NativeAdsManager.h"
#include "promo/ScreenOrientation_Handler.h"
#include "promo/VexAdsSafeArea.h"
#include "promo/VexAdsTest.h"
#include "promo/VexAutoBannerToturial.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "promo/CrossPromoController.h"
#include "promo/GDPRScript.h"
#include "promo/GetRegion.h"
#include "promo/IH_AdsManager.h"
#include "promo/IH_VideoAdsManager.h"

// Only member pointers are handed over here; no component is created or called. Each field and
// operation string repeats its member's spelling exactly, including uneven capitals and odd
// spellings, so copy names as they stand when adding to or referring to them.
void RegisterPromoTypes() {
    auto& reg = engine::ComponentRegistry::Global();
    // Capitals differ from name to name: the field is "inHouse", while operations use "Inhouse",
    // as in FetchInhouseData. HideInhouseAd and HideNativeBanner are bound to two different
    // methods and are not aliases.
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
    // Six slots are registered, while the InHouse enum has eight kinds: AppOpen and LevelAd have
    // no field here. Note that the field is "InHouseAd" but the enumerator and its text name are
    // "InhouseAd". NativeAdsController and NativeAdsManager work on the SmartBanner and Native
    // slots named here.
    reg.Register<IH_AdsManager>("IH_AdsManager")
        .Field("Big", &IH_AdsManager::Big)
        .Field("Native", &IH_AdsManager::Native)
        .Field("TopBanner", &IH_AdsManager::TopBanner)
        .Field("SmartBanner", &IH_AdsManager::SmartBanner)
        .Field("InHouseAd", &IH_AdsManager::InHouseAd)
        .Field("Icon", &IH_AdsManager::Icon)
        .Operation("DestroyCrossPromo", &IH_AdsManager::DestroyCrossPromo);
    // Only the two settings are fields. Apps and downloadedFiles are public too, but they are
    // filled during a run and so stay out of the registry.
    reg.Register<IH_VideoAdsManager>("IH_VideoAdsManager")
        .Field("DescriptorUrl", &IH_VideoAdsManager::DescriptorUrl)
        .Field("FetchOnStart", &IH_VideoAdsManager::FetchOnStart)
        .Operation("FetchVideos", &IH_VideoAdsManager::FetchVideos);
    // Registered by name alone, like GDPRScript below: neither offers a field or an operation
    // here.
    reg.Register<GetRegion>("GetRegion");
    reg.Register<GDPRScript>("GDPRScript");
    reg.Register<AppTracking>("AppTracking").Operation("ShowTracking", &AppTracking::ShowTracking);
    // Goes through RegisterRecord instead of Register: it is described as plain data with fields,
    // and has no operations.
    reg.RegisterRecord<BannerPrompts>("BannerPrompts")
        .Field("bannerId", &BannerPrompts::bannerId)
        .Field("IsSet", &BannerPrompts::IsSet)
        .Field("IsLevelPlayBanner", &BannerPrompts::IsLevelPlayBanner)
        .Field("BtnContainer", &BannerPrompts::BtnContainer);
    // "ToturialBannerImage" and "TutorialBanner" are spelled differently, and each is the
    // registered name as written. HideBannerBtn and HideBanner are separate operations with
    // separate methods.
    reg.Register<HideBannerHandler>("HideBannerHandler")
        .Field("ToturialBannerImage", &HideBannerHandler::ToturialBannerImage)
        .Field("HideBannerPrompt", &HideBannerHandler::HideBannerPrompt)
        .Field("bannerContainers", &HideBannerHandler::bannerContainers)
        .Field("TutorialBanner", &HideBannerHandler::TutorialBanner)
        .Field("TutorialConfirm", &HideBannerHandler::TutorialConfirm)
        .Operation("HideBannerBtn", &HideBannerHandler::HideBannerBtn)
        .Operation("HideBanner", &HideBannerHandler::HideBanner)
        .Operation("ShowTutorial", &HideBannerHandler::ShowTutorial)
        .Operation("TutorialComplete", &HideBannerHandler::TutorialComplete);
    // Operation names are given per type: HideBannerBtn here is this class's own method, not the
    // one of the same name on HideBannerHandler.
    reg.Register<HideBannerBtnController>("HideBannerBtnController")
        .Field("RefNo", &HideBannerBtnController::RefNo)
        .Operation("HideBannerBtn", &HideBannerBtnController::HideBannerBtn);
    // "HideBanner" is a component name here, but an operation name on HideBannerHandler and
    // VexAdsTest.
    reg.Register<HideBanner>("HideBanner").Operation("StopCoroutine", &HideBanner::StopCoroutine);
    // The type name carries the same "Toturial" spelling as its class.
    reg.Register<VexAutoBannerToturial>("VexAutoBannerToturial")
        .Field("Delay", &VexAutoBannerToturial::Delay)
        .Operation("ActionInvoke", &VexAutoBannerToturial::ActionInvoke);
    // The class lives in namespace VexAds, but its registered name leaves the namespace out, so it
    // must stay distinct from the other type names.
    reg.Register<VexAds::VexAdsSafeArea>("VexAdsSafeArea");
    // Needs no fields: it acts from OnEnable and OnDisable and finds its managers through their
    // Instance() functions.
    reg.Register<NativeAdsController>("NativeAdsController");
    // CheckBanner and CheckNative are left out because NativeAdsController sets them from code.
    // Reset on its own only restarts the countdown: with both flags clear it hides nothing, and
    // with one set it prolongs the sweep.
    reg.Register<NativeAdsManager>("NativeAdsManager").Operation("Reset", &NativeAdsManager::Reset);
    // m_Inhouse is an int-based enum, 0 for AppOpen (the default) and 1 for Native; the two
    // containers are used for Native only. Having SetOrientation as an operation lets the layout
    // be placed again after the repeats begun by OnEnable have ended. The m_Coroutine handle is
    // run-time state and is not registered.
    reg.Register<ScreenOrientation_Handler>("ScreenOrientation_Handler")
        .Field("m_Inhouse", &ScreenOrientation_Handler::m_Inhouse)
        .Field("Landscape_Container", &ScreenOrientation_Handler::Landscape_Container)
        .Field("Potrait_Container", &ScreenOrientation_Handler::Potrait_Container)
        .Operation("SetOrientation", &ScreenOrientation_Handler::SetOrientation);
    reg.Register<AdsTestOpener>("AdsTestOpener").Field("Panel", &AdsTestOpener::Panel).Operation("Toggle", &AdsTestOpener::Toggle);
    // The registration is kept in a variable so that the operations below extend it, without
    // registering the type a second time.
    auto panel = reg.Register<VexAdsTest>("VexAdsTest")
                      .Field("JsonStatusText", &VexAdsTest::JsonStatusText)
                      .Field("IdsMatchStatusText", &VexAdsTest::IdsMatchStatusText)
                      .Field("TextPrefab", &VexAdsTest::TextPrefab)
                      .Field("AddIdsPanel", &VexAdsTest::AddIdsPanel)
                      .Field("IdsScrollview", &VexAdsTest::IdsScrollview);
    // The same actions recur for several ad sources: ShowBanner without a prefix, then
    // AppLovin_ShowBanner and IS_ShowBanner, each bound to its own method. ApplovinOpenDebugger
    // breaks the pattern, with a small "l" and no underscore. The operation "NativeAdsController"
    // is a method of VexAdsTest, not the component registered above under that name.
    panel.Operation("ShowBanner", &VexAdsTest::ShowBanner)
        .Operation("HideBanner", &VexAdsTest::HideBanner)
        .Operation("Toggle_Banner_Type", &VexAdsTest::Toggle_Banner_Type)
        .Operation("ShowInterstitial", &VexAdsTest::ShowInterstitial)
        .Operation("AdIsLoadingAd", &VexAdsTest::AdIsLoadingAd)
        .Operation("ShowRewarded", &VexAdsTest::ShowRewarded)
        .Operation("ReteUs", &VexAdsTest::ReteUs)
        .Operation("NativeRating", &VexAdsTest::NativeRating)
        .Operation("MoreGames", &VexAdsTest::MoreGames)
        .Operation("ShowNative", &VexAdsTest::ShowNative)
        .Operation("NativeAdsController", &VexAdsTest::NativeAdsController)
        .Operation("HideNative", &VexAdsTest::HideNative)
        .Operation("ShowAppOpen", &VexAdsTest::ShowAppOpen)
        .Operation("ShowInhouseAd", &VexAdsTest::ShowInhouseAd)
        .Operation("ShowInhouseBanner", &VexAdsTest::ShowInhouseBanner)
        .Operation("ShowInhouseAppOpen", &VexAdsTest::ShowInhouseAppOpen)
        .Operation("ShowInhouseNative", &VexAdsTest::ShowInhouseNative)
        .Operation("HideInhouse", &VexAdsTest::HideInhouse)
        .Operation("Show_AddIds", &VexAdsTest::Show_AddIds)
        .Operation("AppLovin_ShowBanner", &VexAdsTest::AppLovin_ShowBanner)
        .Operation("AppLovin_HideBanner", &VexAdsTest::AppLovin_HideBanner)
        .Operation("AppLovin_LoadAds", &VexAdsTest::AppLovin_LoadAds)
        .Operation("AppLovin_ShowInterstitial", &VexAdsTest::AppLovin_ShowInterstitial)
        .Operation("AppLovin_ShowRewarded", &VexAdsTest::AppLovin_ShowRewarded)
        .Operation("ApplovinOpenDebugger", &VexAdsTest::ApplovinOpenDebugger)
        .Operation("IS_ShowBanner", &VexAdsTest::IS_ShowBanner)
        .Operation("IS_HideBanner", &VexAdsTest::IS_HideBanner)
        .Operation("IS_LoadAds", &VexAdsTest::IS_LoadAds)
        .Operation("IS_ShowInterstitial", &VexAdsTest::IS_ShowInterstitial)
        .Operation("IS_ShowRewarded", &VexAdsTest::IS_ShowRewarded)
        .Operation("LoadTestScene", &VexAdsTest::LoadTestScene)
        .Operation("LoadTestScene1", &VexAdsTest::LoadTestScene1);
}
