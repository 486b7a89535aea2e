/*
 * Turns native ads on when its object is enabled and off when it is disabled, working through
 * shared managers that may each be absent. When Adds has no banner type, the in-house smart banner
 * is shown and hidden along with the screen. Both callbacks do nothing once NoAdsPurchased() is
 * true.
 */
#include "promo/NativeAdsController.h"

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "promo/IH_AdsManager.h"
#include "promo/NativeAdsManager.h"

void NativeAdsController::OnEnable() {
    if (AddsCalling::NoAdsPurchased()) return;
    if (auto* calling = AddsCalling::Instance()) calling->CanShowNativeAd = true;
    if (auto* manager = NativeAdsManager::Instance()) {
        // Ends a sweep still armed by an earlier screen; otherwise NativeAdsManager::Update could
        // hide the slots this screen is about to show.
        manager->CheckBanner = false;
        manager->CheckNative = false;
    }
    if (auto* max = AppLovinAdsManager::Instance()) max->ShowNativeBanner();
    auto* adds = Adds::Instance();
    if (adds && adds->Banner == Adds::BannerType::None)
        if (auto* registry = IH_AdsManager::Instance()) registry->ShowInHouseAd(registry->SmartBanner.Get());
}

void NativeAdsController::OnDisable() {
    if (AddsCalling::NoAdsPurchased()) return;
    auto* calling = AddsCalling::Instance();
    if (calling) calling->CanShowNativeAd = false;
    auto* manager = NativeAdsManager::Instance();
    if (manager) {
        // Arms the sweep for slots that appear after the hide calls below.
        manager->CheckBanner = true;
        manager->CheckNative = true;
    }
    if (calling) calling->HideNativeBanner();
    auto* adds = Adds::Instance();
    if (adds && adds->Banner == Adds::BannerType::None)
        if (auto* registry = IH_AdsManager::Instance()) registry->HideInHouseAd(registry->SmartBanner.Get());
    // Starts the countdown that disarms both flags; without it, a flag whose slot never shows
    // would stay set.
    if (manager) manager->Reset();
}
