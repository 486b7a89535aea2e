// The static wrapper game code calls for ads and analytics: every call except Privacy_Policy,
// ProbabilityCheck and Unload_Resources swallows any failure ("No Ads" / "No Analytics" in the log).
#pragma once

#include <functional>
#include <string>

class AdsManager {
public:
    static void Interstitial_Ad();
    static void Interstitial_Ad_WithAdLoading(float time, bool ConsiderTime);
    static void Rewarded_Ad(std::function<void()> m_Reward);
    static void Analytics(const std::string& str);
    static void Rate_Us();
    static void ShowNativeRating(bool hasProbility);
    static void MoreGames();
    static void RestrictAppOpen();
    static void Privacy_Policy(const std::string& link);
    // True when a uniform random number in [0, 1) is below val.
    static bool ProbabilityCheck(float val);
    static void Unload_Resources();
};
