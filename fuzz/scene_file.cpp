// Feeds arbitrary bytes to the scene loader as a scene file, then runs a few frames of what it
// built. A file that is not a scene must end in a SceneError (or a JSON parse error before it);
// a file the loader takes must run without a crash, a hang or a leak. One runtime serves every input
// (see fuzzsupport::RuntimeLease), so the prefabs and resources a scene names are read once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Types.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneManager.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    fuzzsupport::RuntimeLease lease("scene_file");
    engine::Runtime& runtime = lease.runtime();
    try {
        runtime.Scenes().LoadSceneFromJson(doc, "Fuzzed", engine::LoadSceneMode::Single);
    } catch (const engine::SceneError&) {
        return 0;
    }
    for (int i = 0; i < 4; ++i) runtime.Tick(1.0 / 60.0);
    return 0;
}
