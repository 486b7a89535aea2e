// The calls screens make into the ad facade and the analytics sink. Each absorbs every failure
// (a missing facade counts as one) and then writes "No Analytics" to the log, so an ad or
// analytics problem never stops a menu or HUD action.
#pragma once

#include <string>

class AdCalls {
public:
    static constexpr const char* kFailureLine = "No Analytics";

    // An interstitial request subject to the facade's pacing.
    static void ShowAds();
    // A rewarded video with no reward action: nothing is granted.
    static void ShowRewardedAds();
    // Logs `str` as a screen event.
    static void Analytics(const std::string& str);
    // The static facade's interstitial and rewarded requests (it absorbs its own failures).
    static void Interstitial_Ad();
    static void Rewarded_Ad();
    // The facade's rating prompt.
    static void ShowRating();
};
