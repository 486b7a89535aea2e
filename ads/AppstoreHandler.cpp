/*
 * Logs store open and close requests instead of showing an overlay; ResetTheBanner waits a frame,
 * then restores landscape and repositions the MAX banner.
 */
#include "ads/AppstoreHandler.h"

#include "ads/networks/AppLovinAdsManager.h"
#include "engine/core/Runtime.h"
#include "engine/services/Application.h"

void AppstoreHandler::openAppInStore(const std::string&) {
    // No store overlay exists here; the store page opens through the facade's links instead.
    engine::Debug::Log("AppstoreHandler:: Cannot open Appstore in Editor.");
}

void AppstoreHandler::appstoreClosed() { engine::Debug::Log("AppstoreHandler:: Appstore closed."); }

void AppstoreHandler::ResetTheScreen() {
    engine::Runtime::Current().Get<engine::PlatformService>().device.SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}

engine::Sequence AppstoreHandler::ResetTheBanner() {
    co_await engine::NextFrame();
    ResetTheScreen();
    ResumeTheTime();
    // Runs after the orientation is set; without an AppLovin instance the screen is still reset.
    if (auto* max = AppLovinAdsManager::Instance()) max->UpdateBannerPos();
}
