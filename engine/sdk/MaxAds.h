// The first ad network's SDK as the game calls it: a static facade over the current runtime's
// implementation (the sandbox network, or the scripted fake of the tests). Callbacks are signals
// the adapter subscribes to; they always arrive on the main thread, in a frame after the call that
// caused them.
#pragma once

#include <string>

#include "engine/core/Signal.h"
#include "engine/sdk/AdTypes.h"

namespace engine::sdk {

// Callbacks of one full-screen format; the first argument is the ad unit id.
struct MaxFullscreenEvents {
    Signal<const std::string&, const AdInfo&> loaded;
    Signal<const std::string&, const ErrorInfo&> loadFailed;
    Signal<const std::string&, const AdInfo&> displayed;
    Signal<const std::string&, const ErrorInfo&, const AdInfo&> displayFailed;
    Signal<const std::string&, const AdInfo&> clicked;
    Signal<const std::string&, const AdInfo&> hidden;  // the viewer closed the ad
    Signal<const std::string&, const AdInfo&> revenuePaid;
};

struct MaxRewardedEvents : MaxFullscreenEvents {
    Signal<const std::string&, const Reward&, const AdInfo&> rewardReceived;
};

// Callbacks of the view formats (banner, medium rectangle).
struct MaxViewEvents {
    Signal<const std::string&, const AdInfo&> loaded;
    Signal<const std::string&, const ErrorInfo&> loadFailed;
    Signal<const std::string&, const AdInfo&> clicked;
    Signal<const std::string&, const AdInfo&> revenuePaid;
    Signal<const std::string&, const AdInfo&> expanded;
    Signal<const std::string&, const AdInfo&> collapsed;
};

struct MaxEvents {
    Signal<> initialised;
    MaxFullscreenEvents interstitial;
    MaxRewardedEvents rewarded;
    MaxViewEvents banner;
    MaxViewEvents mediumRect;
};

// What an implementation of the network provides (sandbox, fake). Callbacks go out through
// AdNetworks::Post so that they are traced and delivered on the main thread.
class MaxBackend {
public:
    virtual ~MaxBackend() = default;
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void Initialise() = 0;
    virtual bool IsInitialised() const = 0;

    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void SetBannerWidth(const std::string& unit, float width) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void DestroyBanner(const std::string& unit) = 0;
    virtual ScreenRect BannerLayout(const std::string& unit) const = 0;
    virtual float ScreenDensity() const = 0;
    virtual float AdaptiveBannerHeight(float width) const = 0;

    virtual void CreateMediumRect(const std::string& unit, BannerPosition position) = 0;
    virtual void SetMediumRectWidth(const std::string& unit, float width) = 0;
    virtual void ShowMediumRect(const std::string& unit) = 0;
    virtual void HideMediumRect(const std::string& unit) = 0;
    virtual void DestroyMediumRect(const std::string& unit) = 0;

    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    virtual void ShowInterstitial(const std::string& unit, const std::string& placement, const std::string& customData) = 0;
    virtual void LoadRewarded(const std::string& unit) = 0;
    virtual bool IsRewardedReady(const std::string& unit) const = 0;
    virtual void ShowRewarded(const std::string& unit, const std::string& placement, const std::string& customData) = 0;

    virtual void ShowMediationDebugger() = 0;
};

// The facade the adapter calls. Every call is written to the trace ("ad" records for loads and
// shows, "sdk" records for the rest); the SDK key never is.
class MaxAds {
public:
    static MaxEvents& Events();

    static void SetSdkKey(const std::string& key);
    static void InitialiseSdk();
    static bool IsInitialised();

    // Banners: created for a unit at a position (loading starts at once), shown once created.
    static void CreateBanner(const std::string& unit, BannerPosition position);
    static void SetBannerWidth(const std::string& unit, float width);
    static void ShowBanner(const std::string& unit);
    static void HideBanner(const std::string& unit);
    static void DestroyBanner(const std::string& unit);
    // The banner's rectangle on screen (all zero for a unit without a banner).
    static ScreenRect GetBannerLayout(const std::string& unit);
    // Pixels per density-independent point.
    static float GetScreenDensity();
    // The height of an adaptive banner of this width, in points.
    static float GetAdaptiveBannerHeight(float width);

    // The medium rectangle (300 x 250 points unless its width is set).
    static void CreateMediumRect(const std::string& unit, BannerPosition position);
    static void SetMediumRectWidth(const std::string& unit, float width);
    static void ShowMediumRect(const std::string& unit);
    static void HideMediumRect(const std::string& unit);
    static void DestroyMediumRect(const std::string& unit);

    static void LoadInterstitial(const std::string& unit);
    static bool IsInterstitialReady(const std::string& unit);
    static void ShowInterstitial(const std::string& unit, const std::string& placement = "", const std::string& customData = "");
    static void LoadRewarded(const std::string& unit);
    static bool IsRewardedReady(const std::string& unit);
    static void ShowRewarded(const std::string& unit, const std::string& placement = "", const std::string& customData = "");

    static void ShowMediationDebugger();
};

}  // namespace engine::sdk
