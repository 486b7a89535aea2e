// Static facades for what the game asks of the device and the app: the data folder, opening a
// URL, memory, the screen, network reachability and quitting.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Service.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

class PlatformService : public Service {
public:
    PlatformService();
    PlatformService(std::filesystem::path dataDir, std::unique_ptr<UrlOpener> opener, bool headless);
    DeviceInfo device;
    std::filesystem::path dataDir;
    std::unique_ptr<UrlOpener> urlOpener;
    bool headless = true;
    // Screen sleep: Screen::kNeverSleep keeps the display on; the system setting by default.
    int sleepTimeout = -2;
    // Package ids of the apps installed on the device. This machine has no app store, so hosts
    // and tests fill the list from their settings.
    std::vector<std::string> installedApps;
};

class Application {
public:
    static std::string persistentDataPath();
    // Opened with the system's handler (never through a shell); every request is traced.
    static bool OpenURL(const std::string& url);
    // Whether an app with this package id can be launched on the device.
    static bool IsAppInstalled(const std::string& packageId);
    static void SetInstalledApps(std::vector<std::string> packageIds);
    static void Quit();
    static NetworkReachability internetReachability();
    static bool isHeadless();
};

class SystemInfo {
public:
    static int systemMemorySize();
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static ScreenOrientation orientation();
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout();
    static void SetSleepTimeout(int value);
};

}  // namespace engine
