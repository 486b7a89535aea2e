// Installs the platform services of a run: the data folder, the preference store on SQLite, the
// device, the URL opener (recording only when headless) and the web client.
#pragma once

#include <filesystem>

namespace engine {

class Runtime;

struct PlatformOptions {
    std::filesystem::path dataDir;  // resolved folder (see DataFolder)
    bool headless = true;
};

// Throws std::invalid_argument when options.dataDir is empty.
void InstallPlatform(Runtime& runtime, const PlatformOptions& options);

}  // namespace engine
