// The seam to the game's own (cross-promotion) ad slots. Nothing registers here until the in-house
// ad registry exists; until then every call finds no instance and does nothing.
#pragma once

#include "engine/core/RunStatic.h"

class IInHouseAds {
public:
    enum class Slot { Big, Native, TopBanner, SmartBanner, InHouseAd };
    virtual ~IInHouseAds() = default;
    // False when the slot has no view (nothing was shown).
    virtual bool ShowInHouseAd(Slot slot) = 0;
    virtual void HideInHouseAd(Slot slot) = 0;
    // False when the slot has no view.
    virtual bool IsShowing(Slot slot) = 0;
    // Hides every active cross-promotion view and removes level-list ad tiles.
    virtual void HideAllViews() = 0;
};

class InHouseAds {
public:
    static IInHouseAds* Instance() { return s_instance.Get(); }
    static void Set(IInHouseAds* registry) { s_instance = registry; }
    static void Clear(IInHouseAds* registry) {
        if (s_instance.Get() == registry) s_instance = nullptr;
    }

private:
    static inline engine::RunStatic<IInHouseAds*> s_instance{nullptr};
};
