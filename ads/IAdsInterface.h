// What the facade asks of an ad network: full-screen readiness and show calls (IAdsInterface),
// and for the adapters also loads and banners (IAdsAdapter). Adapters register themselves in
// AdsNetworks so the facade never needs their headers.
#pragma once

#include <string>

#include "engine/core/RunStatic.h"

class IAdsInterface {
public:
    virtual ~IAdsInterface() = default;
    virtual bool IsInterstitialLoaded() = 0;
    // Does nothing when no interstitial is ready.
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedLoaded() = 0;
    // Does nothing when no rewarded video is ready.
    virtual void ShowRewarded() = 0;
};

class IAdsAdapter : public IAdsInterface {
public:
    // Restarts the adapter's load sequence.
    virtual void LoadAds() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Only the MAX adapter has a dual banner layout and a native banner; others keep these empty.
    virtual void CreateLeftBanner() {}
    virtual void CreateRightBanner() {}
    virtual void HideBanner(const std::string& adUnitId) { (void)adUnitId; }
    virtual void HideNativeBanner() {}
};

// The live adapter of each network for this run (registered by the adapter, cleared on destroy).
class AdsNetworks {
public:
    enum Network { Max = 0, IronSource = 1 };
    static IAdsAdapter* Get(Network n);
    // Clearing passes null; a stale clear (another adapter took the slot) leaves the slot alone.
    static void Set(Network n, IAdsAdapter* adapter);
    static void Clear(Network n, IAdsAdapter* adapter);
    static const char* Name(Network n) { return n == Max ? "AppLovin" : "LevelPlay"; }

private:
    struct Slots {
        IAdsAdapter* adapters[2] = {nullptr, nullptr};
    };
    static engine::RunStatic<Slots> s_slots;
};
