// The ad layer's hot decisions: one interstitial request through the facade with both networks
// holding an ad, and one remote configuration (the bundled sample) parsed and applied.
#include <benchmark/benchmark.h>

#include <string>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsManager.h"
#include "ads/AdsProvider.h"
#include "ads/IAdsInterface.h"
#include "ads/VexAnalytics.h"
#include "ads/VexTimer.h"
#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/AtomicFile.h"
#include "engine/services/PlayerPrefs.h"

namespace {

// A network that always holds an ad and shows it at once.
class ReadyNetwork : public IAdsAdapter {
public:
    int shown = 0;
    bool IsInterstitialLoaded() override { return true; }
    void ShowInterstitial() override { ++shown; }
    bool IsRewardedLoaded() override { return true; }
    void ShowRewarded() override { ++shown; }
    void LoadAds() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
};

struct AdsRun {
    engine::Runtime rt;
    ReadyNetwork max, levelPlay;
    Adds* adds = nullptr;
    AdsRun() : rt(Options()) {
        RegisterAllTypes();
        auto& go = engine::GameObject::Create("Ads");
        adds = &go.AddComponent<Adds>();
        go.AddComponent<AddsCalling>();
        go.AddComponent<VexAds::VexAnalytics>();
        go.AddComponent<VexAds::VexTimer>();
        AdsNetworks::Set(AdsNetworks::Max, &max);
        AdsNetworks::Set(AdsNetworks::IronSource, &levelPlay);
        engine::PlayerPrefs::SetInt("Show_Ads", 1);
        rt.Tick(1.0 / 60);
    }
    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions o;
        o.contentDir = TALLOWBY_CONTENT_DIR;
        return o;
    }
};

void BM_InterstitialDecision(benchmark::State& state) {
    AdsRun run;
    run.adds->PrefKey = Adds::AdPrefKey::Max;
    std::size_t n = 0;
    for (auto _ : state) {
        AdsManager::Interstitial_Ad();
        // The log keeps every line in memory; dropping it now and then keeps the run's memory flat.
        if ((++n & 4095) == 0) run.rt.GetLog().Clear();
    }
    state.counters["shown"] = run.max.shown;
}
BENCHMARK(BM_InterstitialDecision)->Unit(benchmark::kMicrosecond);

void BM_ApplySampleConfiguration(benchmark::State& state) {
    AdsRun run;
    auto& provider = engine::GameObject::Create("Provider").AddComponent<AdsProvider>();
    provider.GetDataFromAddidsScript();
    const std::string body = engine::AtomicFile::ReadText(std::string(TALLOWBY_CONTENT_DIR) + "/config/AdConfig.json");
    for (auto _ : state) {
        provider.AddidsFromjson.clear();
        benchmark::DoNotOptimize(provider.ApplyBody(body));
    }
}
BENCHMARK(BM_ApplySampleConfiguration)->Unit(benchmark::kMicrosecond);

}  // namespace
