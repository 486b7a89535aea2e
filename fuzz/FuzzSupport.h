// Small helpers shared by the fuzz targets: where the content is and a scratch data folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Runtime.h"

namespace fuzzsupport {

// The repository's content folder (set at build time), or $TALLOWBY_CONTENT when given.
inline std::filesystem::path ContentDir()
{
    if (const char* env = std::getenv("TALLOWBY_CONTENT")) return env;
    return TALLOWBY_CONTENT_DIR;
}

// A data folder of this process that the target may fill; emptied on every call.
inline std::filesystem::path ScratchDir(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tallowby-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

// A headless runtime over the repository's content, with a scratch data folder named for the target.
inline engine::RuntimeOptions RuntimeFor(const std::string& name)
{
    engine::RuntimeOptions options;
    options.contentDir = ContentDir();
    options.dataDir = ScratchDir(name);
    return options;
}

}  // namespace fuzzsupport
