// The ad layer on the sandbox networks (not the scripted fake), configured by an "ads" settings
// block, for the failure modes of real networks.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "ads/AdLoadingPrompt.h"
#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/VexAnalytics.h"
#include "ads/VexTimer.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "ads/networks/LevelPlayAdsManager.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/services/AppState.h"
#include "engine/services/PlayerPrefs.h"
#include "tests/common/World.h"

namespace adsnet_test {

class SandboxRig {
public:
    // `ads` is the settings file's "ads" block.
    explicit SandboxRig(const nlohmann::json& ads, Adds::AdPrefKey prefKey = Adds::AdPrefKey::IronSource) {
        engine::sdk::InstallAdNetworks(world.runtime(), engine::sdk::AdSettings::FromJson(ads));
        AddIds::Get().JsonLink.clear();
        engine::PlayerPrefs::SetInt("Show_Ads", 1);
        auto& go = world.Create("Ads");
        go.AddComponent<VexAds::VexAnalytics>();
        adds = &go.AddComponent<Adds>();
        adds->PrefKey = prefKey;
        calling = &go.AddComponent<AddsCalling>();
        timer = &go.AddComponent<VexAds::VexTimer>();
        timer->Stop = true;  // the tests ask for their ads themselves
        max = &go.AddComponent<AppLovinAdsManager>();
        levelPlay = &go.AddComponent<LevelPlayAdsManager>();
        world.Advance(6);  // both networks initialised and loaded
    }

    engine::AppState& App() { return world.runtime().Get<engine::AppState>(); }
    // "ad" trace records of this format and event (network empty: any).
    int Ads(const std::string& format, const std::string& event, const std::string& network = "") {
        int n = 0;
        for (auto& r : world.runtime().GetTrace().OfKind("ad"))
            if (r.value("format", "") == format && r.value("event", "") == event && (network.empty() || r.value("network", "") == network)) ++n;
        return n;
    }

    engine::testing::World world;
    Adds* adds = nullptr;
    AddsCalling* calling = nullptr;
    VexAds::VexTimer* timer = nullptr;
    AppLovinAdsManager* max = nullptr;
    LevelPlayAdsManager* levelPlay = nullptr;
};

// An "ads" block whose two networks share one rewarded and interstitial setting.
inline nlohmann::json BothNetworks(const nlohmann::json& format) {
    nlohmann::json net = {{"rewarded", format}, {"interstitial", format}};
    return {{"sandbox", {{"AppLovin", net}, {"LevelPlay", net}}}};
}

}  // namespace adsnet_test
