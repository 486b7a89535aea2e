/*
 * Checks which network gets a show request when the facade is asked for an interstitial or a
 * rewarded video, for several mixes of preference and readiness. Each case starts both networks,
 * marks the ready ones as loaded through SDK callbacks, steps once and asks the facade. It then
 * counts the show calls per network.
 */
#include <gtest/gtest.h>

#include "tests/ads_networks/AdsRig.h"

using namespace adsnet_test;

// The preferred network shows when it has an ad; otherwise the other one does; with neither, both
// adapters start their load sequences again.
TEST(NetworkFallback, PreferenceOrderAndFallBackThroughTheAdapters) {
    struct Case {
        const char* name;
        Adds::AdPrefKey pref;
        bool maxReady, levelPlayReady, rewarded;
        const char* shownOn;  // "" when neither
    };
    const Case cases[] = {
        {"Max first, both ready", Adds::AdPrefKey::Max, true, true, false, "AppLovin"},
        {"Max first, only LevelPlay ready", Adds::AdPrefKey::Max, false, true, false, "LevelPlay"},
        {"LevelPlay first, both ready", Adds::AdPrefKey::IronSource, true, true, false, "LevelPlay"},
        {"LevelPlay first, only Max ready", Adds::AdPrefKey::IronSource, true, false, false, "AppLovin"},
        {"rewarded, Max first, only LevelPlay ready", Adds::AdPrefKey::Max, false, true, true, "LevelPlay"},
        {"rewarded, LevelPlay first, only Max ready", Adds::AdPrefKey::IronSource, true, false, true, "AppLovin"},
        {"neither ready", Adds::AdPrefKey::Max, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsRig rig({.prefKey = c.pref});
        rig.StartNetworks();
        // Both formats are filled whichever one the case asks for, so readiness differs by network
        // only.
        if (c.maxReady) {
            rig.sdk.max.Loaded(AdFormat::Interstitial, kInter);
            rig.sdk.max.Loaded(AdFormat::Rewarded, kRewarded);
        }
        if (c.levelPlayReady) {
            rig.sdk.levelPlay.InterstitialReady();
            rig.sdk.levelPlay.RewardedAvailable();
        }
        rig.world.Step();
        // Start-up has already requested loads; without this the retry counts at the end would
        // include them.
        rig.sdk.ClearCalls();
        if (c.rewarded)
            rig.calling->ShowRewardedAds([] {});
        else
            rig.calling->ShowAds();
        const int max = rig.Count("AppLovin", c.rewarded ? "ShowRewarded" : "ShowInterstitial");
        const int levelPlay = rig.Count("LevelPlay", c.rewarded ? "ShowRewardedVideo" : "ShowInterstitial");
        // Both networks are checked in each case, so a show sent to the two at once fails. An
        // empty shownOn expects 0 from both.
        EXPECT_EQ(max, std::string(c.shownOn) == "AppLovin" ? 1 : 0);
        EXPECT_EQ(levelPlay, std::string(c.shownOn) == "LevelPlay" ? 1 : 0);
        if (std::string(c.shownOn).empty()) {
            // The retries come with a delay, so time has to pass before they are counted.
            rig.world.Advance(1.5);
            EXPECT_EQ(rig.Count("AppLovin", "LoadInterstitial", kInter), 1);
            EXPECT_EQ(rig.Count("LevelPlay", "LoadInterstitial"), 1);
        }
    }
}
