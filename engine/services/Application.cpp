/*
 * Forwards the static calls of Application, SystemInfo and Screen to the current Runtime, most of
 * them through its one PlatformService. P() looks that service up on each call, so the facades
 * hold no state and need a current Runtime first.
 */
#include "engine/services/Application.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/platform/RecordingUrlOpener.h"

namespace engine {

// Without a given opener, requests go to a RecordingUrlOpener and headless keeps its default,
// true.
PlatformService::PlatformService() : urlOpener(std::make_unique<RecordingUrlOpener>()) {}

PlatformService::PlatformService(std::filesystem::path dir, std::unique_ptr<UrlOpener> opener, bool isHeadless)
    : dataDir(std::move(dir)), urlOpener(std::move(opener)), headless(isHeadless) {}

namespace {
// The data folder is copied from the runtime's options only when Find comes back empty; a service
// registered beforehand keeps its own dataDir.
PlatformService& P() {
    auto& rt = Runtime::Current();
    if (auto* p = rt.Find<PlatformService>()) return *p;
    auto& p = rt.Get<PlatformService>();
    p.dataDir = rt.Options().dataDir;
    return p;
}
}  // namespace

std::string Application::persistentDataPath() { return P().dataDir.string(); }

bool Application::OpenURL(const std::string& url) {
    // A null opener counts as a failed open, which is still traced below.
    bool ok = P().urlOpener && P().urlOpener->Open(url);
    Runtime::Current().GetTrace().Write("url_open", {{"url", url}, {"opened", ok}});
    return ok;
}

bool Application::IsAppInstalled(const std::string& packageId) {
    const auto& apps = P().installedApps;
    // Ids must match exactly, including case.
    return std::find(apps.begin(), apps.end(), packageId) != apps.end();
}

// Replaces the whole list rather than adding to it.
void Application::SetInstalledApps(std::vector<std::string> packageIds) { P().installedApps = std::move(packageIds); }

void Application::Quit() { Runtime::Current().Quit(); }
NetworkReachability Application::internetReachability() { return P().device.networkReachability(); }
bool Application::isHeadless() { return P().headless; }
int SystemInfo::systemMemorySize() { return P().device.SystemMemoryMB(); }
int Screen::width() { return P().device.screenWidth(); }
int Screen::height() { return P().device.screenHeight(); }
float Screen::dpi() { return P().device.dpi(); }
ScreenOrientation Screen::orientation() { return P().device.orientation(); }
int Screen::sleepTimeout() { return P().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { P().sleepTimeout = value; }

}  // namespace engine
