// For implementations of the network seams (the sandbox networks, the tests' fake): each function
// queues one SDK callback on the current runtime's main-thread queue (AdNetworks::Post), with the
// trace record it gets when delivered. `delay` is in seconds of real time.
#pragma once

#include <string>

#include "engine/sdk/AdTypes.h"
#include "engine/sdk/LevelPlayAds.h"

namespace engine::sdk::callbacks {

// First network. `format` is Interstitial, Rewarded, Banner or MRec.
void MaxInitialised(double delay = 0);
void MaxLoaded(AdFormat format, const std::string& unit, const AdInfo& info, double delay = 0);
void MaxLoadFailed(AdFormat format, const std::string& unit, const ErrorInfo& error, double delay = 0);
void MaxDisplayed(AdFormat format, const std::string& unit, const AdInfo& info, double delay = 0);
void MaxDisplayFailed(AdFormat format, const std::string& unit, const ErrorInfo& error, const AdInfo& info, double delay = 0);
void MaxClicked(AdFormat format, const std::string& unit, const AdInfo& info, double delay = 0);
void MaxHidden(AdFormat format, const std::string& unit, const AdInfo& info, double delay = 0);
void MaxRevenuePaid(AdFormat format, const std::string& unit, const AdInfo& info, double delay = 0);
void MaxRewardReceived(const std::string& unit, const Reward& reward, const AdInfo& info, double delay = 0);
void MaxExpanded(AdFormat format, const std::string& unit, const AdInfo& info, double delay = 0);
void MaxCollapsed(AdFormat format, const std::string& unit, const AdInfo& info, double delay = 0);

// Second network.
void LevelPlayInitialised(double delay = 0);
void LevelPlayImpression(const ImpressionData& data, double delay = 0);
void LevelPlayInterstitialReady(const AdInfo& info, double delay = 0);
void LevelPlayInterstitialLoadFailed(const ErrorInfo& error, double delay = 0);
void LevelPlayInterstitialShowSucceeded(const AdInfo& info, double delay = 0);
void LevelPlayRewardedAvailable(const AdInfo& info, double delay = 0);
void LevelPlayRewardedUnavailable(double delay = 0);
void LevelPlayRewarded(const Placement& placement, const AdInfo& info, double delay = 0);
// Interstitial or Rewarded.
void LevelPlayOpened(LevelPlayFormat format, const AdInfo& info, double delay = 0);
void LevelPlayShowFailed(LevelPlayFormat format, const ErrorInfo& error, const AdInfo& info, double delay = 0);
void LevelPlayClosed(LevelPlayFormat format, const AdInfo& info, double delay = 0);
// Interstitial, Rewarded (with the placement) or Banner.
void LevelPlayClicked(LevelPlayFormat format, const Placement& placement, const AdInfo& info, double delay = 0);
void LevelPlayBannerLoaded(const AdInfo& info, double delay = 0);
void LevelPlayBannerLoadFailed(const ErrorInfo& error, double delay = 0);
void LevelPlayBannerScreenPresented(const AdInfo& info, double delay = 0);
void LevelPlayBannerScreenDismissed(const AdInfo& info, double delay = 0);
void LevelPlayBannerLeftApplication(const AdInfo& info, double delay = 0);

}  // namespace engine::sdk::callbacks
