// The ad layer on scripted fake SDKs: settings, facade, timer, loading panel and both adapters on
// one object of a scene outside the build order, with fixed ad unit ids and an empty
// configuration link (LevelPlay starts 2 s after the first frame).
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/AdLoadingPrompt.h"
#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/VexAnalytics.h"
#include "ads/VexTimer.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "ads/networks/LevelPlayAdsManager.h"
#include "engine/services/PlayerPrefs.h"
#include "engine/sdk/AdTypes.h"
#include "tests/common/FakeAdSdk.h"
#include "tests/common/World.h"

namespace adsnet_test {

using engine::sdk::AdFormat;
using engine::sdk::LevelPlayFormat;

// Each id is distinct, so a call recorded for one unit can't be mistaken for another; the two
// banner ids let the dual layout tests tell the halves apart.
inline const std::string kInter = "inter000000000001";
inline const std::string kRewarded = "reward00000000001";
inline const std::string kBanner = "banner00000000001";
inline const std::string kBanner2 = "banner00000000002";
inline const std::string kNative = "native00000000001";

// Tests override fields with designated initialisers, as in AdsRig rig({.prefKey =
// Adds::AdPrefKey::Max}), so the names must stay in declaration order there.
struct RigOptions {
    // False leaves the stored key untouched; it does not write 0.
    bool graceOver = true;  // "Show_Ads" = 1
    bool timer = true;
    // Goes into both TimeToEnd and tempTime of the timer, so the two start equal.
    float timeToEnd = 30;
    float coolDownTime = 0.1f;
    Adds::BannerType banner = Adds::BannerType::None;
    Adds::SmartType smartType = Adds::SmartType::Single;
    Adds::AdPrefKey prefKey = Adds::AdPrefKey::IronSource;
    Adds::AdPrefKey bannerPrefKey = Adds::AdPrefKey::IronSource;
};

// Owns the world and the fake SDKs, and borrows raw pointers to the components and objects it puts
// in that world. The pointers must not be used after the rig is gone. Tests call StartNetworks,
// then FillAll when they need ready full-screen ads, then drive the facade or an adapter directly.
class AdsRig {
public:
    // Fills in the ids before any component exists and never steps the world, so the settings made
    // after each AddComponent are in place before the first frame.
    explicit AdsRig(RigOptions o = {}) : sdk(world.runtime()) {
        auto& ids = AddIds::Get();
        ids.AppLovinInterstitialId = kInter;
        ids.AppLovinRVId = kRewarded;
        ids.AppLovinBannerId = kBanner;
        ids.AppLovinBanner2Id = kBanner2;
        ids.AppLovinNativeBannerId = kNative;
        ids.LevelPlayAppkey = "a1b2c3d4e";
        ids.JsonLink.clear();
        if (o.graceOver) engine::PlayerPrefs::SetInt("Show_Ads", 1);
        auto& go = world.Create("Ads");
        go.AddComponent<VexAds::VexAnalytics>();
        adds = &go.AddComponent<Adds>();
        adds->Banner = o.banner;
        adds->smartType = o.smartType;
        adds->PrefKey = o.prefKey;
        adds->BannerPrefKey = o.bannerPrefKey;
        calling = &go.AddComponent<AddsCalling>();
        if (o.timer) {
            timer = &go.AddComponent<VexAds::VexTimer>();
            timer->TimeToEnd = timer->tempTime = o.timeToEnd;
            timer->CoolDownTime = o.coolDownTime;
        }
        max = &go.AddComponent<AppLovinAdsManager>();
        levelPlay = &go.AddComponent<LevelPlayAdsManager>();
        auto& promptObject = world.Create("AdLoading");
        prompt = &promptObject.AddComponent<AdLoadingPrompt>();
        panel = &world.Create("AdLoadingPanel");
        // The panel starts hidden, so a test that finds it active knows the ad layer opened it.
        panel->SetActive(false);
        prompt->Panel = engine::Ref<engine::GameObject>(panel);
    }

    // Both SDKs initialised and their first load sequences run.
    void StartNetworks() {
        // The order matters: CompleteInit answers an initialisation request, and the AppLovin
        // adapter makes its request only after three seconds. The 3.1 s wait passes that mark and
        // LevelPlay's shorter one, and the final 1.5 s gives the load sequences time to run.
        world.Step();
        world.Advance(3.1);
        sdk.max.CompleteInit();
        sdk.levelPlay.CompleteInit();
        world.Advance(1.5);
    }
    // Past the settings component's own first banner request (7 s of game time after its start).
    void PastFirstBanner() {
        while (world.runtime().GetClock().time < 7.2) world.Step();
    }
    // Everything ready on both networks.
    void FillAll() {
        // Reports only the full-screen formats as loaded; tests that need a banner or a native
        // banner report that load themselves. Call it after StartNetworks, whose load sequences
        // request these units.
        sdk.max.Loaded(AdFormat::Interstitial, kInter);
        sdk.max.Loaded(AdFormat::Rewarded, kRewarded);
        sdk.levelPlay.InterstitialReady();
        sdk.levelPlay.RewardedAvailable();
        world.Step();
    }
    int Count(const std::string& network, const std::string& op, const std::string& unit = "") const {
        return sdk.Count(network, op, unit);
    }
    // Counts exact event names in the runtime's trace, which is separate from the fake SDKs' call
    // list. A record with no event field reads as an empty name and so can't match a named event.
    int Analytics(const std::string& event) {
        int n = 0;
        for (auto& r : world.runtime().GetTrace().OfKind("analytics"))
            if (r.value("event", "") == event) ++n;
        return n;
    }

    // Must stay declared before sdk, which is constructed from this world's runtime; destruction
    // then runs in reverse and removes the fakes first.
    engine::testing::World world;
    engine::testing::FakeAdSdk sdk;
    Adds* adds = nullptr;
    AddsCalling* calling = nullptr;
    // Stays null when RigOptions::timer is false.
    VexAds::VexTimer* timer = nullptr;
    AppLovinAdsManager* max = nullptr;
    LevelPlayAdsManager* levelPlay = nullptr;
    AdLoadingPrompt* prompt = nullptr;
    engine::GameObject* panel = nullptr;
};

}  // namespace adsnet_test
