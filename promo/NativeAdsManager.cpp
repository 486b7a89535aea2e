/*
 * While a flag is set, Update checks its slot every frame and hides it through IH_AdsManager once
 * it shows. NativeAdsController sets the flags and then calls Reset, whose sequence clears them
 * after the sweep time. A flag is also cleared by its first hide, so one arming hides each slot at
 * most once.
 */
#include "promo/NativeAdsManager.h"

#include "ads/Adds.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Find.h"
#include "promo/IH_AdsManager.h"

engine::RunStatic<engine::Ref<NativeAdsManager>> NativeAdsManager::s_instance;

NativeAdsManager* NativeAdsManager::Instance() { return s_instance.Get().Get(); }

void NativeAdsManager::Awake() {
    // A later instance does not take over, and its own flags are not the ones that callers of
    // Instance() set.
    if (!s_instance.Get()) s_instance = engine::Ref<NativeAdsManager>(this);
}

void NativeAdsManager::OnDestroy() {
    if (s_instance.Get().Get() == this) s_instance = engine::Ref<NativeAdsManager>();
}

void NativeAdsManager::Update() {
    auto* registry = IH_AdsManager::Instance();
    if (!registry) return;
    auto* adds = Adds::Instance();
    // The same banner condition under which NativeAdsController shows the smart banner.
    if (CheckBanner && adds && adds->Banner == Adds::BannerType::None) {
        auto* slot = registry->SmartBanner.Get();
        if (slot && slot->PromoWindow && slot->PromoWindow->ActiveInHierarchy()) {
            registry->HideInHouseAd(slot);
            CheckBanner = false;
        }
    }
    if (CheckNative) {
        auto* slot = registry->Native.Get();
        // IsShowing counts too, so a slot is hidden even if its window is missing or inactive.
        if (slot && ((slot->PromoWindow && slot->PromoWindow->ActiveInHierarchy()) || slot->IsShowing)) {
            registry->HideInHouseAd(slot);
            CheckNative = false;
        }
    }
}

void NativeAdsManager::Reset() {
    // The old countdown must go first: with a second close 3 s after the first, it would end the
    // new sweep after 2 s instead of 5.
    StopSequence(co);
    co = StartSequence(ResetSequence().Named("NativeAdsManager.Reset"));
}

engine::Sequence NativeAdsManager::ResetSequence() {
    co_await engine::WaitRealtime(kSweepSeconds);
    CheckBanner = false;
    CheckNative = false;
}
