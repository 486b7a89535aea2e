// Feeds arbitrary bytes to the input-script reader and replays what it accepts over a headless
// runtime. A script that is not one must end in std::runtime_error naming the entry.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/ScriptPlayer.h"
#include "app/Types.h"
#include "engine/core/Runtime.h"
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
    engine::Runtime runtime(fuzzsupport::RuntimeFor("input_script"));
    try {
        ScriptPlayer player = ScriptPlayer::FromJson(doc, "fuzz");
        // Replay at most ten seconds of the script, at the headless host's default step.
        for (int frame = 0; frame < 600 && !player.Finished(); ++frame) {
            player.Apply(frame / 60.0);
            runtime.Tick(1.0 / 60.0);
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
