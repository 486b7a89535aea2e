/*
 * Publishes the ad components to the engine's global component registry, pairing each class with a
 * text name and with the fields and operations that can be reached by text. One function does this
 * in a single pass, and each chained call adds to the entry that the preceding Register call
 * opened. No component is constructed here; only types and member pointers are handed over.
 */
#include "ads/networks/AdNetworkTypes.h"

#include "ads/AdLoadingPrompt.h"
#include "ads/AppstoreHandler.h"
#include "ads/PauseOnShow.h"
#include "ads/VexTimer.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "ads/networks/LevelPlayAdsManager.h"
#include "engine/scene/ComponentRegistry.h"

// The names are separate string literals, so renaming a C++ member leaves its registered name
// unchanged. Anything that finds a member by text depends on the literal, not on the identifier.
void RegisterAdNetworkTypes() {
    auto& reg = engine::ComponentRegistry::Global();
    // Member pointers can be formed here only for public members, so the adapter's SDK callbacks
    // and sequences, which are private, cannot be listed without changing their access.
    reg.Register<AppLovinAdsManager>("AppLovinAdsManager")
        .Field("ShowDebug", &AppLovinAdsManager::ShowDebug)
        .Operation("ShowBanner", &AppLovinAdsManager::ShowBanner)
        .Operation("CreateLeftBanner", &AppLovinAdsManager::CreateLeftBanner)
        .Operation("CreateRightBanner", &AppLovinAdsManager::CreateRightBanner)
        .Operation("ShowNativeBanner", &AppLovinAdsManager::ShowNativeBanner)
        .Operation("HideNativeBanner", &AppLovinAdsManager::HideNativeBanner)
        .Operation("LoadAds", &AppLovinAdsManager::LoadAds)
        .Operation("LoadInterstitial", &AppLovinAdsManager::LoadInterstitial)
        .Operation("LoadRewardedAd", &AppLovinAdsManager::LoadRewardedAd)
        .Operation("OpenDebugger", &AppLovinAdsManager::OpenDebugger)
        .Operation("UpdateBannerPos", &AppLovinAdsManager::UpdateBannerPos)
        .Operation("ClearMemory", &AppLovinAdsManager::ClearMemory);
    // OnAplicationPaused is spelled alike in the literal and in the class; the pointer has to
    // follow the class, while the literal is the name kept for lookup.
    reg.Register<LevelPlayAdsManager>("LevelPlayAdsManager")
        .Operation("ShowBanner", &LevelPlayAdsManager::ShowBanner)
        .Operation("HideBanner", &LevelPlayAdsManager::HideBanner)
        .Operation("LoadAds", &LevelPlayAdsManager::LoadAds)
        .Operation("OnAplicationPaused", &LevelPlayAdsManager::OnAplicationPaused)
        .Operation("InvokeBannerAgain", &LevelPlayAdsManager::InvokeBannerAgain)
        .Operation("Validate_IronSource", &LevelPlayAdsManager::Validate_IronSource)
        .Operation("RepairNowLevelPlayBanner", &LevelPlayAdsManager::RepairNowLevelPlayBanner)
        .Operation("ClearMemory", &LevelPlayAdsManager::ClearMemory);
    // Stop is a data field, while StopTimer and ResumeTimer are functions, hence the different
    // registration calls.
    reg.Register<VexAds::VexTimer>("VexTimer")
        .Field("DebugMode", &VexAds::VexTimer::DebugMode)
        .Field("TimeToEnd", &VexAds::VexTimer::TimeToEnd)
        .Field("CoolDownTime", &VexAds::VexTimer::CoolDownTime)
        .Field("Stop", &VexAds::VexTimer::Stop)
        .Operation("ResetTimer", &VexAds::VexTimer::ResetTimer)
        .Operation("StopTimer", &VexAds::VexTimer::StopTimer)
        .Operation("ResumeTimer", &VexAds::VexTimer::ResumeTimer)
        .Operation("Debug", &VexAds::VexTimer::Debug)
        .Operation("CheckForCoolDown", &VexAds::VexTimer::CheckForCoolDown);
    reg.Register<AdLoadingPrompt>("AdLoadingPrompt").Field("Panel", &AdLoadingPrompt::Panel).Operation("ShowPanel", &AdLoadingPrompt::ShowPanel);
    reg.Register<PauseOnShow>("PauseOnShow").Operation("PauseApp", &PauseOnShow::PauseApp);
    reg.Register<AppstoreHandler>("AppstoreHandler")
        .Operation("openAppInStore", &AppstoreHandler::openAppInStore)
        .Operation("appstoreClosed", &AppstoreHandler::appstoreClosed)
        .Operation("ResetBannerAndOrientation", &AppstoreHandler::ResetBannerAndOrientation)
        .Operation("ResetTheScreen", &AppstoreHandler::ResetTheScreen)
        .Operation("StopTheTime", &AppstoreHandler::StopTheTime)
        .Operation("ResumeTheTime", &AppstoreHandler::ResumeTheTime);
}
