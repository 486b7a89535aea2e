/*
 * Passes show and hide requests on to the cross-promo controllers, addressed by pointer or by slot
 * name. Awake registers the first instance with the ad layer and gathers the assigned slots into
 * promoControllers, the list that DestroyCrossPromo works through. The calls by slot name go
 * through SlotOf and end in the calls by pointer.
 */
#include "promo/IH_AdsManager.h"

#include "ads/AddsCalling.h"
#include "ads/LevelsAdsHandler.h"
#include "engine/scene/Find.h"

engine::RunStatic<engine::Ref<IH_AdsManager>> IH_AdsManager::s_instance;

void IH_AdsManager::Awake() {
    // The first instance keeps the registration; a later one still builds its own list below.
    if (!s_instance.Get()) {
        s_instance = engine::Ref<IH_AdsManager>(this);
        InHouseAds::Set(this);
    }
    GetAllCrossPromoInToList();
}

void IH_AdsManager::OnDestroy() {
    // The seam keeps a plain pointer: it goes whatever the reference says by now (a reference to an
    // object on its way out may already read as empty).
    InHouseAds::Clear(this);
    if (s_instance.Get().Get() == this) s_instance = engine::Ref<IH_AdsManager>();
}

// Starts from an empty list, so a repeated call adds no duplicates, and skips slots that were left
// unassigned.
void IH_AdsManager::GetAllCrossPromoInToList() {
    promoControllers.clear();
    for (auto* slot : {&Big, &Native, &TopBanner, &SmartBanner, &InHouseAd, &Icon})
        if (*slot) promoControllers.push_back(*slot);
}

void IH_AdsManager::ShowInHouseAd(CrossPromoController* crossPromo) {
    if (crossPromo && crossPromo->GetGameObject().IsAlive()) crossPromo->ShowAd();
}

void IH_AdsManager::HideInHouseAd(CrossPromoController* crossPromo) {
    if (crossPromo && crossPromo->GetGameObject().IsAlive()) crossPromo->HideInhouseAd();
}

void IH_AdsManager::DestroyCrossPromo() {
    for (auto& slot : promoControllers)
        if (auto* c = slot.Get()) engine::Object::Destroy(&c->GetGameObject());
    promoControllers.clear();
}

// Icon has no case here, so it is reached through the list or by pointer. An empty reference gives
// null, which the callers accept.
CrossPromoController* IH_AdsManager::SlotOf(Slot slot) {
    switch (slot) {
        case Slot::Big: return Big.Get();
        case Slot::Native: return Native.Get();
        case Slot::TopBanner: return TopBanner.Get();
        case Slot::SmartBanner: return SmartBanner.Get();
        case Slot::InHouseAd: return InHouseAd.Get();
    }
    return nullptr;
}

bool IH_AdsManager::ShowInHouseAd(Slot slot) {
    auto* c = SlotOf(slot);
    // Asked before showing, so that false means no ad was started.
    if (!c || !c->CanShow()) return false;
    ShowInHouseAd(c);
    return true;
}

void IH_AdsManager::HideInHouseAd(Slot slot) { HideInHouseAd(SlotOf(slot)); }

bool IH_AdsManager::IsShowing(Slot slot) {
    auto* c = SlotOf(slot);
    return c && c->IsShowing;
}

void IH_AdsManager::HideAllViews() {
    // Searches for controllers instead of using the list, so unregistered ones are covered too.
    // The second test catches a window that is open although IsShowing is false.
    for (auto* c : engine::FindObjectsOfType<CrossPromoController>())
        if (c->IsShowing || (c->PromoWindow && c->PromoWindow->ActiveSelf())) c->HideInhouseAd();
    // Once ads are bought the level lists lose their ad tiles for good.
    if (AddsCalling::NoAdsPurchased())
        for (auto* tile : engine::FindObjectsOfType<LevelsAdsHandler>(true)) engine::Object::Destroy(&tile->GetGameObject());
}
