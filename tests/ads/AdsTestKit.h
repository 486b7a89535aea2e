// Shared pieces of the ad tests: scripted networks and in-house slots of our own behind the
// facade's seams, and a world holding the ad objects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsTypes.h"
#include "ads/IAdsInterface.h"
#include "ads/InHouseAds.h"
#include "ads/VexAnalytics.h"
#include "engine/services/PlayerPrefs.h"
#include "tests/common/World.h"

namespace adstest {

// A network whose readiness the test sets; it records every call, in order, into a shared log.
class ScriptedNetwork : public IAdsAdapter {
public:
    ScriptedNetwork(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}

    bool interstitialReady = false;
    bool rewardedReady = false;
    // What the network does when asked to show: nothing more (the ad is on screen), report a
    // display failure, or pay the reward and close at once.
    enum class OnShow { Stay, FailDisplay, RewardAndClose } onShow = OnShow::Stay;

    int interstitialsShown = 0, rewardedShown = 0, loads = 0, bannersShown = 0, bannersHidden = 0, nativeHidden = 0;

    bool IsInterstitialLoaded() override { return interstitialReady; }
    void ShowInterstitial() override {
        if (!interstitialReady) return;
        Record("ShowInterstitial");
        if (onShow == OnShow::FailDisplay) {
            AddsCalling::OnAdDisplayFailed(this, false);
            return;
        }
        ++interstitialsShown;
        interstitialReady = false;
        // The ad comes on screen (a real network says so in a later frame).
        AddsCalling::OnAdDisplayed(this, false);
    }
    // The viewer closes the full-screen ad this network shows.
    void Close(bool rewarded = false) { AddsCalling::OnAdClosed(this, rewarded); }
    bool IsRewardedLoaded() override { return rewardedReady; }
    void ShowRewarded() override {
        if (!rewardedReady) return;
        Record("ShowRewarded");
        if (onShow == OnShow::FailDisplay) {
            AddsCalling::OnAdDisplayFailed(this, true);
            return;
        }
        ++rewardedShown;
        rewardedReady = false;
        AddsCalling::OnAdDisplayed(this, true);
        if (onShow == OnShow::RewardAndClose) {
            AddsCalling::ClaimReward(this);
            AddsCalling::OnAdClosed(this, true);
        }
    }
    void LoadAds() override {
        ++loads;
        Record("LoadAds");
    }
    void ShowBanner() override {
        ++bannersShown;
        Record("ShowBanner");
    }
    void HideBanner() override {
        ++bannersHidden;
        Record("HideBanner");
    }
    void HideNativeBanner() override { ++nativeHidden; }
    void CreateLeftBanner() override { Record("CreateLeftBanner"); }
    void CreateRightBanner() override { Record("CreateRightBanner"); }
    void HideBanner(const std::string& adUnitId) override { Record("HideBanner(" + adUnitId + ")"); }

private:
    void Record(const std::string& what) { calls_.push_back(name_ + "." + what); }
    std::string name_;
    std::vector<std::string>& calls_;
};

// In-house slots that can always show.
class ScriptedInHouse : public IInHouseAds {
public:
    std::vector<std::string> shown;
    bool showing[5] = {false, false, false, false, false};
    bool ShowInHouseAd(Slot slot) override {
        shown.push_back(Name(slot));
        showing[static_cast<int>(slot)] = true;
        return true;
    }
    void HideInHouseAd(Slot slot) override { showing[static_cast<int>(slot)] = false; }
    bool IsShowing(Slot slot) override { return showing[static_cast<int>(slot)]; }
    void HideAllViews() override {
        for (bool& s : showing) s = false;
        ++viewsHidden;
    }
    int viewsHidden = 0;
    static std::string Name(Slot slot) {
        switch (slot) {
            case Slot::Big: return "Big";
            case Slot::Native: return "Native";
            case Slot::TopBanner: return "TopBanner";
            case Slot::SmartBanner: return "SmartBanner";
            case Slot::InHouseAd: return "InHouseAd";
        }
        return "?";
    }
};

// A world with the settings component, the facade and the analytics sink on one object, and the
// two scripted networks registered as the run's adapters.
struct AdsWorld {
    engine::testing::World world;
    std::vector<std::string> calls;
    ScriptedNetwork max{"Max", calls};
    ScriptedNetwork levelPlay{"LevelPlay", calls};
    ScriptedInHouse inHouse;
    Adds* adds = nullptr;
    AddsCalling* calling = nullptr;

    explicit AdsWorld(bool withInHouse = true) {
        RegisterAdsTypes();
        world.LoadJson(R"({"objects": []})", "AdsTest");
        auto& go = world.Create("Ads");
        adds = &go.AddComponent<Adds>();
        calling = &go.AddComponent<AddsCalling>();
        go.AddComponent<VexAds::VexAnalytics>();
        AdsNetworks::Set(AdsNetworks::Max, &max);
        AdsNetworks::Set(AdsNetworks::IronSource, &levelPlay);
        if (withInHouse) InHouseAds::Set(&inHouse);
        world.Step();
    }
    ~AdsWorld() {
        AdsNetworks::Clear(AdsNetworks::Max, &max);
        AdsNetworks::Clear(AdsNetworks::IronSource, &levelPlay);
        InHouseAds::Clear(&inHouse);
    }
    // Analytics events of the trace, in order.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (auto& r : world.runtime().GetTrace().OfKind("analytics")) out.push_back(r["event"].get<std::string>());
        return out;
    }
    int Count(const std::string& event) {
        int n = 0;
        for (auto& e : Events()) n += e == event;
        return n;
    }
    // Past the fresh-install grace period.
    void Seasoned() { engine::PlayerPrefs::SetInt("Show_Ads", 1); }
};

}  // namespace adstest
