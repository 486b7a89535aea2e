#include "app/AdsCommands.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "ads/AddIds.h"
#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "ads/AdsProvider.h"
#include "ads/VexAnalytics.h"
#include "ads/VexTimer.h"
#include "app/RunReport.h"
#include "app/RunSettings.h"
#include "app/RunSetup.h"
#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataFolderLock.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/AdNetworks.h"
#include "engine/services/Platform.h"
#include "engine/services/Web.h"

namespace {
// Stands in for the key password in the output, whatever its length and also when it is empty.
constexpr const char* kMasked = "******";
}

// Needs a current runtime, as the values come from the live objects. When Adds or VexTimer does
// not exist, its entry is an empty object, so the four top-level keys are present in either case.
// The ordered JSON type keeps the keys in the order written here.
nlohmann::ordered_json AdsCommands::AppliedSettings() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    nlohmann::ordered_json adds = nlohmann::ordered_json::object();
    if (const Adds* a = Adds::Instance()) {
        // Enumerations are written by name through Adds::Name, so the output does not depend on
        // their numeric values.
        adds = {{"Banner", Adds::Name(a->Banner)},
                {"smartType", Adds::Name(a->smartType)},
                {"DisableAds", Adds::Name(a->DisableAds)},
                {"DisableInhouse", Adds::Name(a->DisableInhouse)},
                {"DisableIAP", Adds::Name(a->DisableIAP)},
                {"CanShowBannerHideBtn", Adds::Name(a->CanShowBannerHideBtn)},
                {"PrefKey", Adds::Name(a->PrefKey)},
                {"BannerPrefKey", Adds::Name(a->BannerPrefKey)},
                {"Ads", Adds::Name(a->Ads)},
                {"LogImpressions", Adds::Name(a->LogImpressions)},
                {"LowMemoryDevice", Adds::Name(a->LowMemoryDevice)},
                {"deviceMem", a->deviceMem},
                {"deviceMemNeeded", a->deviceMemNeeded},
                {"AdmobAppId", Adds::AdmobAppId}};
    }
    out["Adds"] = adds;
    const auto& ids = AddIds::Get();
    out["AddIds"] = {{"AppLovinInterstitialId", ids.AppLovinInterstitialId},
                     {"AppLovinRVId", ids.AppLovinRVId},
                     {"AppLovinBannerId", ids.AppLovinBannerId},
                     {"AppLovinBanner2Id", ids.AppLovinBanner2Id},
                     {"AppLovinNativeBannerId", ids.AppLovinNativeBannerId},
                     {"LevelPlayAppkey", ids.LevelPlayAppkey},
                     {"AppName", ids.AppName},
                     {"Package", ids.Package},
                     {"Version", ids.Version},
                     {"Bundle", ids.Bundle},
                     {"KeyPass", kMasked},
                     {"KeyPath", ids.KeyPath},
                     {"AppleAppID", ids.AppleAppID},
                     {"JsonLink", ids.JsonLink},
                     {"AdsMissCount", ids.AdsMissCount}};
    nlohmann::ordered_json timer = nlohmann::ordered_json::object();
    if (const auto* t = VexAds::VexTimer::Instance()) timer = {{"TimeToEnd", t->TimeToEnd}, {"CoolDownTime", t->CoolDownTime}, {"Stop", t->Stop}};
    out["VexTimer"] = timer;
    out["AdsProvider"] = {{"Is_JsonLoaded", AdsProvider::Is_JsonLoaded()}, {"IdsMatched", AdsProvider::IdsMatched()}};
    return out;
}

int AdsCommands::Config(const CommandLine& cl, std::ostream& out, std::ostream& err) {
    RegisterAllTypes();
    RunSettings settings;
    if (!cl.configFile.empty()) {
        try {
            settings = RunSettings::FromFile(cl.configFile);
        } catch (const std::exception& e) {
            err << "tallowby: " << e.what() << "\n";
            return 2;
        }
    }
    // Without --data-dir the command works in a folder of its own, removed at the end: it must
    // not write the player's preference store. With one, it takes the folder as a game would.
    std::filesystem::path dataDir;
    std::unique_ptr<engine::DataFolderLock> lock;
    std::shared_ptr<void> scratch;
    try {
        if (cl.dataDir.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "tallowby-ads-config-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch data folder: " + std::string(std::strerror(errno)));
            dataDir = pattern;
            scratch = std::shared_ptr<void>(nullptr, [dataDir](void*) {
                std::error_code ec;
                std::filesystem::remove_all(dataDir, ec);
            });
        } else {
            dataDir = RunSetup::DataDir(cl);
        }
        lock = engine::DataFolderLock::Acquire(dataDir, engine::DataFolderLock::kAdsConfig);
    } catch (const std::exception& e) {
        err << "tallowby: " << e.what() << "\n";
        return 2;
    }
    engine::RuntimeOptions ro;
    ro.contentDir = RunSetup::ContentDir(cl);
    ro.dataDir = dataDir;
    ro.headless = true;
    engine::Runtime rt(ro);
    rt.GetLog().SetEcho(false);
    // What goes wrong (a broken settings file among it) is said on standard error, once each.
    RunReport report(err, false);
    rt.GetLog().SetListener([&report](const engine::LogEntry& e) { report.Note(e); });
    engine::InstallPlatform(rt, {dataDir, true});
    rt.Install<engine::WebService>(std::make_unique<engine::WebService>(settings.web));
    // The settings' "ads" block (its "configUrl" in particular); --config-url goes before it.
    engine::sdk::InstallAdNetworks(rt, settings.ads);
    if (!cl.configUrl.empty()) AddIds::OverrideJsonLink(cl.configUrl);

    // The ad objects of the start-up, as the game creates them.
    auto& go = engine::GameObject::Create("Ads");
    go.AddComponent<Adds>();
    go.AddComponent<AddsCalling>();
    go.AddComponent<VexAds::VexAnalytics>();
    go.AddComponent<VexAds::VexTimer>();
    auto& provider = go.AddComponent<AdsProvider>();
    (void)provider;

    // Frames of 1/60 s on the wall clock until the download has ended; the web client's own
    // timeouts end a stalled transfer, this bound only guards against a client without any.
    const double limit = settings.web.timeoutSeconds > 0 ? settings.web.timeoutSeconds + settings.web.connectTimeoutSeconds + 5 : 120;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    // The game's clocks stand still while the download runs (frames of no time deliver its answer):
    // the timers of the ad layer would otherwise spend the fresh-install grace count as the wait
    // grew, and the same inputs would print different configurations.
    rt.Tick(1.0 / 60);
    const bool downloading = !AddIds::Get().JsonLink.empty();
    while (downloading && !AdsProvider::Is_JsonLoaded() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        rt.Tick(0);
    }
    if (!downloading) {
        err << "tallowby: no remote ad configuration link; the fall-back settings apply\n";
    } else if (!AdsProvider::Is_JsonLoaded()) {
        AdsProvider::ByDefaultDisableInhouseAndIAP();
        err << "tallowby: the remote ad configuration did not arrive in " << limit << " s; the fall-back settings apply\n";
    } else if (!AdsProvider::FallbackReason().empty()) {
        err << "tallowby: remote ad configuration not applied: " << AdsProvider::FallbackReason() << "; the fall-back settings apply\n";
    }
    out << AppliedSettings().dump(2) << "\n";
    rt.Quit();
    return 0;
}
