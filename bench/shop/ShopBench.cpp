// Opening the tool-skin shop with 3 tools x 12 skins: the first opening (tiles made, every tool
// shown once) and later openings (tiles reused: re-labelled, shown and hidden).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Types.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Platform.h"
#include "frontend/ChangeMaps.h"
#include "frontend/CustomizationManager.h"
#include "frontend/Main_Item.h"
#include "persistence/DataManager.h"

namespace {

using namespace engine;
constexpr int kSkins = 12;

// Builds a runtime whose scene holds the data manager and the shop prefab, then pads the
// catalogue, sprites and textures to kSkins entries per tool. Open() is separate, so a benchmark
// can leave the set-up untimed.
struct Shop {
    std::filesystem::path dir;
    std::unique_ptr<Runtime> rt;
    CustomizationManager* shop = nullptr;

    Shop() {
        RegisterAllTypes();
        // The process id in the name keeps two benchmark runs at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("tallowby-shop-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        RuntimeOptions o;
        o.contentDir = TALLOWBY_CONTENT_DIR;
        rt = std::make_unique<Runtime>(o);
        InstallPlatform(*rt, {dir, true});
        nlohmann::json scene = {{"objects",
                                 {{{"id", "data"}, {"components", {{{"type", "DataManager"}, {"m_DefaultData", "DefaultData"}}}}},
                                  {{"id", "shop"}, {"name", "Shop"}, {"prefab", "Shop"}}}}};
        rt->Scenes().LoadSceneFromJson(scene, "Level0", LoadSceneMode::Single);
        rt->Tick(1.0 / 60);
        shop = CustomizationManager::instance();
        // Every tool gets 12 skins: catalogue, pictures and textures.
        auto& tools = *DataManager::Instance()->Data->Item_Container;
        auto& maps = *shop->changeMaps;
        // Tool t is matched by index in three lists, so main_Items and toolSkins need at least as
        // many entries as the container has tools. The padding repeats the first sprite or texture
        // of each list, which therefore has to exist already.
        for (int t = 0; t < tools.Count(); ++t) {
            // The second value of an added entry comes from the count at that moment: a tool with
            // 4 skins gets 400, 500 and so on up to 1100.
            auto& skins = *tools[t]->item_Detail;
            while (skins.Count() < kSkins) skins.Add(std::make_shared<Item_Detail>(Item_Detail{false, 100 * skins.Count()}));
            auto& item = *shop->main_Items[static_cast<std::size_t>(t)];
            while (item.sprites.size() < kSkins) item.sprites.push_back(item.sprites.front());
            auto& variants = maps.toolSkins[static_cast<std::size_t>(t)].textureVarients;
            while (variants.size() < kSkins) variants.push_back(variants.front());
        }
    }
    ~Shop() {
        // The runtime goes first because the platform installed in it was given this directory.
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    void Open() {
        shop->Init_Task();
        shop->Current_Main_Item(1);
        shop->Current_Main_Item(2);
    }
};

void BM_ShopFirstOpening(benchmark::State& state) {
    for (auto _ : state) {
        // The first opening happens once per shop, so each pass needs a new one; building,
        // checking and destroying it happen with the clock stopped.
        state.PauseTiming();
        auto s = std::make_unique<Shop>();
        state.ResumeTiming();
        s->Open();
        state.PauseTiming();
        if (s->shop->Tiles().size() != kSkins) state.SkipWithError("the shop did not make 12 tiles");
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShopFirstOpening)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ShopLaterOpening(benchmark::State& state) {
    Shop s;
    // This untimed opening makes the tiles, and the count taken after it must not change in the
    // loop.
    s.Open();
    const int made = CustomizationManager::TilesCreated();
    for (auto _ : state) s.Open();
    if (CustomizationManager::TilesCreated() != made) state.SkipWithError("later openings made tiles");
}
BENCHMARK(BM_ShopLaterOpening)->Unit(benchmark::kMillisecond);

}  // namespace
