// The second ad network's SDK as the game calls it: a static facade over the current runtime's
// implementation (the sandbox network, or the scripted fake of the tests). It has no ad units:
// one interstitial, one rewarded video and one banner at a time. Callbacks are signals delivered
// on the main thread, in a frame after the call that caused them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/sdk/AdTypes.h"

namespace engine::sdk {

enum class LevelPlayFormat { Interstitial, Rewarded, Banner };

struct LevelPlayRewardedEvents {
    Signal<const AdInfo&> opened;
    Signal<const AdInfo&> closed;
    Signal<const AdInfo&> available;
    Signal<> unavailable;
    Signal<const ErrorInfo&, const AdInfo&> showFailed;
    Signal<const Placement&, const AdInfo&> rewarded;
    Signal<const Placement&, const AdInfo&> clicked;
};

struct LevelPlayInterstitialEvents {
    Signal<const AdInfo&> ready;
    Signal<const ErrorInfo&> loadFailed;
    Signal<const AdInfo&> opened;
    Signal<const AdInfo&> clicked;
    Signal<const AdInfo&> showSucceeded;
    Signal<const ErrorInfo&, const AdInfo&> showFailed;
    Signal<const AdInfo&> closed;
};

struct LevelPlayBannerEvents {
    Signal<const AdInfo&> loaded;
    Signal<const ErrorInfo&> loadFailed;
    Signal<const AdInfo&> clicked;
    Signal<const AdInfo&> screenPresented;
    Signal<const AdInfo&> screenDismissed;
    Signal<const AdInfo&> leftApplication;
};

struct LevelPlayEvents {
    Signal<> initialised;
    Signal<const ImpressionData&> impressionData;
    LevelPlayRewardedEvents rewarded;
    LevelPlayInterstitialEvents interstitial;
    LevelPlayBannerEvents banner;
};

// What an implementation of the network provides (sandbox, fake).
class LevelPlayBackend {
public:
    virtual ~LevelPlayBackend() = default;
    virtual void SetPauseGameWhileAdShows(bool pause) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void SetMetaData(const std::string& key, const std::string& value) = 0;
    virtual std::string EngineVersion() const = 0;
    virtual void Init(const std::string& appKey, const std::vector<LevelPlayFormat>& formats) = 0;
    virtual bool IsInitialised() const = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DestroyBanner() = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    virtual void OnApplicationPause(bool paused) = 0;
};

// The facade the adapter calls. Every call is written to the trace ("ad" records for loads and
// shows, "sdk" records for the rest); the app key never is.
class LevelPlayAds {
public:
    static LevelPlayEvents& Events();

    // While set, the game's time stands still during a full-screen ad of this network.
    static void SetPauseGame(bool pause);
    // Writes the integration report to the log.
    static void ValidateIntegration();
    static void SetMetaData(const std::string& key, const std::string& value);
    static std::string GetEngineVersion();
    // Initialises for the given formats (all three when empty); `initialised` follows.
    static void Init(const std::string& appKey, const std::vector<LevelPlayFormat>& formats = {});
    static bool IsInitialised();

    // Loads a banner and shows it once loaded.
    static void LoadBanner(BannerSize size, BannerPosition position);
    static void DestroyBanner();

    static bool IsInterstitialReady();
    static void LoadInterstitial();
    static void ShowInterstitial(const std::string& placement = "");
    static bool IsRewardedVideoAvailable();
    static void LoadRewardedVideo();
    static void ShowRewardedVideo(const std::string& placement = "");

    // The app's pause state, passed on by the adapter.
    static void OnApplicationPause(bool paused);
};

}  // namespace engine::sdk
