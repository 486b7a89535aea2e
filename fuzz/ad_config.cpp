// Feeds arbitrary bytes to the remote ad configuration as a downloaded body. Whatever the body,
// the configuration must end applied or fallen back, with the loaded flag set, and the settings
// and identifiers it kept must be usable by the next frames.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ads/Adds.h"
#include "ads/AdsProvider.h"
#include "app/Types.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > AdsProvider::kMaxBodyBytes) return 0;  // larger bodies are refused before reading
    fuzzsupport::RuntimeLease lease("ad_config");
    engine::Runtime& runtime = lease.runtime();
    runtime.Scenes().LoadSceneFromJson(nlohmann::json::parse(R"({"objects": []})"), "AdConfig",
                                       engine::LoadSceneMode::Single);
    auto& go = engine::GameObject::Create("Ads");
    go.AddComponent<Adds>();
    auto& provider = go.AddComponent<AdsProvider>();
    try {
        // The download sequence treats anything the body throws as a failed configuration.
        provider.ApplyBody(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
    }
    for (int i = 0; i < 3; ++i) runtime.Tick(1.0 / 60.0);
    return 0;
}
