// The in-house ads' costs: a catalogue of 200 apps parsed, filtered and cached (with and without
// its 200 pictures fetched and decoded), the memory six standing slots hold with their pictures,
// and how fast the headless video player decodes the bundled promotional video.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/Adds.h"
#include "ads/AddsCalling.h"
#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/AtomicFile.h"
#include "engine/services/Application.h"
#include "engine/services/Web.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "promo/CrossPromoController.h"
#include "promo/CrossPromoDescriptor.h"
#include "promo/InHouseSettings.h"
#include "promo/Utils.h"

namespace {

namespace fs = std::filesystem;
const fs::path kPromo = fs::path(TALLOWBY_CONTENT_DIR) / "config" / "promo";

struct PromoRun {
    fs::path data;
    engine::Runtime rt;
    explicit PromoRun(const std::string& name) : data(Folder(name)), rt(Options(data)) {
        RegisterAllTypes();
        engine::GameObject::Create("Ads").AddComponent<Adds>();
        rt.Tick(1.0 / 60);
    }
    ~PromoRun() {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    static fs::path Folder(const std::string& name) {
        auto dir = fs::temp_directory_path() / ("tallowby-promo-bench-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }
    static engine::RuntimeOptions Options(const fs::path& data) {
        engine::RuntimeOptions o;
        o.contentDir = TALLOWBY_CONTENT_DIR;
        o.dataDir = data;
        return o;
    }
    // Ticks until `done` or 30 s of wall-clock time (file downloads finish on worker threads).
    template <class F>
    void Until(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < end) {
            rt.Tick(1.0 / 60);
            if (rt.Get<engine::WebService>().client.inFlight() != 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
};

// 200 apps, every other one reported installed; each names one of the bundled pictures.
std::string Catalogue200(std::vector<std::string>* installed) {
    nlohmann::json list = nlohmann::json::array();
    const char* pictures[] = {"Icon_atticheist.png", "Icon_nightcourier.png", "Icon_vaultrunner.png"};
    for (int i = 0; i < 200; ++i) {
        const std::string id = "com.publisher.game" + std::to_string(i);
        list.push_back({{"AppTitle", "Game " + std::to_string(i)}, {"IconUrl", pictures[i % 3]}, {"Id", id}});
        if (installed && i % 2 == 1) installed->push_back(id);
    }
    return nlohmann::json{{"Version", 1}, {"AppsList-Android", list}}.dump();
}

// Parse with the untrusted-entry rules, drop the installed apps, write the cache file: the CPU part.
void BM_Catalogue200ParseFilterCache(benchmark::State& state) {
    PromoRun run("parse");
    std::vector<std::string> installed;
    const std::string body = Catalogue200(&installed);
    engine::Application::SetInstalledApps(installed);
    const std::string base = "file://" + (kPromo / "Icon.json").string();
    std::size_t kept = 0;
    for (auto _ : state) {
        auto parsed = CrossPromoDescriptor::Parse(body, base);
        kept = 0;
        for (const auto& item : parsed->Items) kept += !engine::Application::IsAppInstalled(item.Id);
        engine::AtomicFile::Write(Utils::GetSettingsFilePath(InHouse::Icon), body);
        benchmark::DoNotOptimize(kept);
    }
    state.counters["apps kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_Catalogue200ParseFilterCache)->Unit(benchmark::kMillisecond);

// The whole fetch of a slot: the catalogue and its pictures read through file URLs, checked,
// decoded and cached, until the slot holds the apps that are not installed.
void BM_Catalogue200FetchWithPictures(benchmark::State& state) {
    PromoRun run("fetch");
    std::vector<std::string> installed;
    const fs::path catalogue = run.data / "Icon.json";
    std::ofstream(catalogue) << Catalogue200(&installed);
    for (const char* p : {"Icon_atticheist.png", "Icon_nightcourier.png", "Icon_vaultrunner.png"}) fs::copy_file(kPromo / p, run.data / p);
    engine::Application::SetInstalledApps(installed);
    std::size_t apps = 0;
    for (auto _ : state) {
        auto& go = engine::GameObject::Create("Slot");
        auto& slot = go.AddComponent<CrossPromoController>();
        slot.inHouse = InHouse::Icon;
        slot.DescriptorUrl = "file://" + catalogue.string();
        run.rt.Tick(1.0 / 60);
        slot.FetchInhouseData();
        run.Until([&] { return slot.Apps.size() >= 100 && run.rt.Get<engine::WebService>().client.inFlight() == 0; });
        apps = slot.Apps.size();
        state.PauseTiming();
        engine::Object::Destroy(&go);
        run.rt.Tick(1.0 / 60);
        run.rt.GetLog().Clear();
        state.ResumeTiming();
    }
    state.counters["apps"] = static_cast<double>(apps);
}
BENCHMARK(BM_Catalogue200FetchWithPictures)->Unit(benchmark::kMillisecond)->Iterations(5);

// Heap held by the six standing slots once their bundled catalogues and pictures are in (the
// pictures as decoded textures and sprites), measured as the growth of the allocator's in-use bytes.
void BM_SixSlotsMemory(benchmark::State& state) {
    double held = 0;
    for (auto _ : state) {
        PromoRun run("memory");
        const std::size_t before = mallinfo2().uordblks;
        std::vector<CrossPromoController*> slots;
        for (InHouse kind : {InHouse::AppOpen, InHouse::Native, InHouse::TopBanner, InHouse::SmartBanner, InHouse::InhouseAd, InHouse::Icon}) {
            auto& go = engine::GameObject::Create(std::string("Slot") + InHouseName(kind));
            auto& image = engine::GameObject::Create("PromoImage").AddComponent<engine::Image>();
            image.GetTransform().SetParent(&go.GetTransform());
            auto& slot = go.AddComponent<CrossPromoController>();
            slot.inHouse = kind;
            slot.PromoImage = engine::Ref<engine::Image>(&image);
            slot.DescriptorUrl = std::string("promo/") + (kind == InHouse::AppOpen ? "Big" : InHouseName(kind)) + ".json";
            slots.push_back(&slot);
        }
        run.rt.Tick(1.0 / 60);
        for (auto* s : slots) s->FetchInhouseData();
        run.Until([&] {
            for (auto* s : slots)
                if (s->Apps.empty()) return false;
            return run.rt.Get<engine::WebService>().client.inFlight() == 0;
        });
        // Every picture on a sprite, as the slots show them.
        std::vector<std::shared_ptr<engine::Sprite>> shown;
        for (auto* s : slots)
            for (const auto& app : s->Apps) shown.push_back(Utils::GetPromoSprite(s->inHouse, app.Id));
        run.rt.GetLog().Clear();
        held = static_cast<double>(mallinfo2().uordblks - before);
        benchmark::DoNotOptimize(shown.data());
    }
    state.counters["KiB held"] = held / 1024;
}
BENCHMARK(BM_SixSlotsMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// Frames of the bundled promotional video decoded per second of wall-clock time, headless (decoded
// and counted into the texture, nothing drawn): one tick per frame interval.
void BM_VideoDecodeHeadless(benchmark::State& state) {
    PromoRun run("video");
    auto& player = engine::GameObject::Create("Player").AddComponent<engine::VideoPlayer>();
    player.url = (kPromo / "Video_vaultrunner.mp4").string();
    player.isLooping = true;
    player.timeReference = engine::VideoTimeReference::RealTime;
    player.Prepare();
    const double dt = player.frameRate() > 0 ? 1.0 / player.frameRate() : 1.0 / 30;
    const auto first = player.framesDecoded();
    for (auto _ : state) run.rt.Tick(dt);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(player.framesDecoded() - first), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VideoDecodeHeadless)->Unit(benchmark::kMicrosecond);

}  // namespace
