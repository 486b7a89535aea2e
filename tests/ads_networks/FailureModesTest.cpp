// What the ad rules do when the sandbox networks misbehave as real ones do.
#include <gtest/gtest.h>

#include "tests/ads_networks/SandboxRig.h"

using namespace adsnet_test;

namespace {
// App-open ads are the networks' interstitials shown on a return to the app; these tests ask for
// no interstitial of their own beyond `asked`.
int AppOpenShows(SandboxRig& rig, int asked = 0) { return rig.Ads("app_open", "show") + rig.Ads("interstitial", "show") - asked; }
}  // namespace

TEST(FailureModes, RewardOrderAndInstantCloseStillPayTheirOwnRequestOnce) {
    struct Case {
        const char* name;
        nlohmann::json format;
        int paid;
    };
    const Case cases[] = {
        {"reward before the close", {{"watchSeconds", 2}}, 1},
        {"reward after the close", {{"watchSeconds", 2}, {"rewardAfterClose", 1.0}}, 1},
        {"reward on an instant close", {{"watchSeconds", 2}, {"rewardOnInstantClose", 1.0}}, 1},
        // The network says nothing was earned: the rules cannot tell this from an early close.
        {"reward callback missing", {{"watchSeconds", 2}, {"rewardMissing", 1.0}}, 0},
        {"closed early", {{"watchSeconds", 5}, {"viewer", "close"}, {"closeSeconds", 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SandboxRig rig(BothNetworks(c.format));
        int first = 0, second = 0;
        rig.calling->ShowRewardedAds([&] { ++first; });
        ASSERT_EQ(rig.Ads("rewarded", "show"), 1);
        rig.world.Advance(4);
        EXPECT_EQ(first, c.paid);
        EXPECT_EQ(rig.Ads("rewarded", "closed"), 1);
        // A later request gets its own reward only: nothing left over from the first is paid to it.
        rig.calling->ShowRewardedAds([&] { ++second; });
        rig.world.Advance(4);
        EXPECT_EQ(first, c.paid);
        EXPECT_EQ(second, c.paid);
        // Each close reloads: a third request finds a video again.
        EXPECT_TRUE(rig.levelPlay->IsRewardedLoaded() || rig.max->IsRewardedLoaded());
    }
}

// The app going to the background closes the ad without a reward. Nothing is paid later, the
// format reloads, and the return to the app does not put an app-open ad over it.
TEST(FailureModes, AdClosedByTheBackground) {
    SandboxRig rig(BothNetworks({{"watchSeconds", 10}, {"closeOnBackground", 1.0}}));
    int paid = 0;
    rig.calling->ShowRewardedAds([&] { ++paid; });
    rig.world.Advance(2);
    rig.App().SendToBackground();
    rig.world.Advance(5);
    rig.App().ReturnToForeground();
    rig.world.Advance(3);
    EXPECT_EQ(rig.Ads("rewarded", "closed"), 1);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(AppOpenShows(rig), 0);
    EXPECT_TRUE(rig.levelPlay->IsRewardedLoaded());
    // A later return to the app is an ordinary one: the app-open ad shows.
    rig.App().SendToBackground();
    rig.world.Advance(2);
    rig.App().ReturnToForeground();
    rig.world.Advance(1);
    EXPECT_EQ(AppOpenShows(rig), 1);
}

// A show right after a return from the background makes the next load never answer: the adapter
// asks again, so the format does not stay empty until the game happens to request it.
TEST(FailureModes, StalledLoadIsAskedAgain) {
    for (auto network : {Adds::AdPrefKey::IronSource, Adds::AdPrefKey::Max}) {
        SCOPED_TRACE(network == Adds::AdPrefKey::Max ? "AppLovin" : "LevelPlay");
        SandboxRig rig(BothNetworks({{"watchSeconds", 2}, {"stallAfterHidden", 1.0}}), network);
        rig.App().SendToBackground();
        rig.world.Advance(1);
        rig.App().ReturnToForeground();
        rig.calling->ShowRewardedAds([] {});
        rig.world.Advance(5);
        auto ready = [&] { return network == Adds::AdPrefKey::Max ? rig.max->IsRewardedLoaded() : rig.levelPlay->IsRewardedLoaded(); };
        EXPECT_FALSE(ready());
        rig.world.Advance(LevelPlayAdsManager::kLoadAnswerSeconds + 2);
        EXPECT_TRUE(ready());
    }
}

// Networks that tell the app it was paused while their ad showed and resumed after the close.
TEST(FailureModes, ResumeAfterCloseBringsNoAppOpenAd) {
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        SandboxRig rig(BothNetworks({{"watchSeconds", 2}, {"resumeAfterClose", 1.0}}));
        if (rewarded)
            rig.calling->ShowRewardedAds([] {});
        else
            rig.calling->ShowAds();
        rig.world.Advance(6);
        EXPECT_EQ(rig.Ads(rewarded ? "rewarded" : "interstitial", "closed"), 1);
        EXPECT_EQ(AppOpenShows(rig, rewarded ? 0 : 1), 0);
    }
}
