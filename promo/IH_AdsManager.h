// The registry of the six standing in-house ad slots: the one entry point through which the ad
// facade, the adapters, native screens and the diagnostics panel show or hide an in-house ad.
#pragma once

#include <vector>

#include "ads/InHouseAds.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/RunStatic.h"
#include "promo/CrossPromoController.h"

class IH_AdsManager : public engine::Behaviour, public IInHouseAds {
public:
    static IH_AdsManager* Instance() { return s_instance.Get().Get(); }

    engine::Ref<CrossPromoController> Big;
    engine::Ref<CrossPromoController> Native;
    engine::Ref<CrossPromoController> TopBanner;
    engine::Ref<CrossPromoController> SmartBanner;
    engine::Ref<CrossPromoController> InHouseAd;
    engine::Ref<CrossPromoController> Icon;
    std::vector<engine::Ref<CrossPromoController>> promoControllers;

    void Awake() override;
    void OnDestroy() override;

    void ShowInHouseAd(CrossPromoController* crossPromo);
    void HideInHouseAd(CrossPromoController* crossPromo);
    void DestroyCrossPromo();
    void GetAllCrossPromoInToList();

    // The seam the ad layer calls through. Show answers whether the slot puts an ad on screen:
    // nothing is counted as shown (or a banner taken down for it) when it has nothing to show.
    bool ShowInHouseAd(Slot slot) override;
    void HideInHouseAd(Slot slot) override;
    bool IsShowing(Slot slot) override;
    void HideAllViews() override;

    CrossPromoController* SlotOf(Slot slot);

private:
    static engine::RunStatic<engine::Ref<IH_AdsManager>> s_instance;
};
