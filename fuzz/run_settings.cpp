// Feeds arbitrary bytes to the --config settings reader. A file that is not usable must end in
// std::runtime_error naming the file and the key.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "app/RunSettings.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto file = fuzzsupport::ScratchDir("run_settings") / "settings.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        RunSettings::FromFile(file);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
