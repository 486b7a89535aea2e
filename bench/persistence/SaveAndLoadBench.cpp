// One SaveAndLoad as the shop and the hand panel call it: encode, temp file, fsync, rename, read
// back and decode, on the authored default record.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/Platform.h"
#include "persistence/DataManager.h"
#include "persistence/PersistenceTypes.h"
#include "persistence/SaveLoadData.h"

namespace {

void BM_SaveAndLoad(benchmark::State& state) {
    RegisterPersistenceTypes();
    auto dir = std::filesystem::temp_directory_path() / ("tallowby-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        engine::RuntimeOptions o;
        o.contentDir = TALLOWBY_CONTENT_DIR;
        o.dataDir = dir;
        engine::Runtime rt(o);
        engine::InstallPlatform(rt, {dir, true});
        auto& go = engine::GameObject::Create("data");
        go.SetActive(false);
        auto& m = go.AddComponent<DataManager>();
        m.m_DefaultData = DefaultData::LoadFile(std::filesystem::path(TALLOWBY_CONTENT_DIR) / "resources/DefaultData.json");
        go.SetActive(true);
        for (auto _ : state) {
            m.Data->Cash += 1;
            m.SaveAndLoad();
        }
        benchmark::DoNotOptimize(m.Data->Cash);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveAndLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
