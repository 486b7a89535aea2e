/*
 * Puts the device and preference services into a runtime before game code asks for them. The
 * headless flag picks the URL opener, and the preferences live in a file inside the data folder.
 */
#include "engine/services/Platform.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/SystemUrlOpener.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/services/Application.h"
#include "engine/services/PlayerPrefs.h"

namespace engine {

// The folder check precedes both installs, so an empty folder throws with the runtime unchanged.
void InstallPlatform(Runtime& runtime, const PlatformOptions& options) {
    // An empty folder would put prefs.db and the saves in whatever folder the process runs in.
    if (options.dataDir.empty())
        throw std::invalid_argument("InstallPlatform: no data folder given (resolve one with DataFolder first)");
    std::unique_ptr<UrlOpener> opener;
    if (options.headless)
        opener = std::make_unique<RecordingUrlOpener>();
    else
        opener = std::make_unique<SystemUrlOpener>();
    runtime.Install<PlatformService>(std::make_unique<PlatformService>(options.dataDir, std::move(opener), options.headless));
    // The error callback keeps a reference to the runtime, so the runtime must outlive the store.
    auto store = std::make_unique<SqlitePreferenceStore>(options.dataDir / "prefs.db", [&runtime](const std::string& message) {
        runtime.GetLog().Write(LogLevel::Error, "preferences: " + message);
    });
    runtime.Install<PrefsService>(std::make_unique<PrefsService>(std::move(store)));
}

}  // namespace engine
