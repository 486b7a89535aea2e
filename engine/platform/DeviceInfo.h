// What the game may ask about the device: memory, screen, orientation and network reachability.
// Memory and reachability come from the operating system; the screen is told by the host.
#pragma once

#include <functional>
#include <optional>

struct ifaddrs;

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class DeviceInfo {
public:
    // Headless defaults; the desktop host calls SetScreenSize from its window.
    static constexpr int kDefaultScreenWidth = 1920;
    static constexpr int kDefaultScreenHeight = 1080;
    static constexpr float kDefaultDpi = 160.0f;

    // Installed memory in MiB (sysinfo, else /proc/meminfo); 0 when neither can be read.
    int SystemMemoryMB() const;

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float dpi() const { return dpi_; }
    // The orientation set by the host, else derived from the size (wider than high: landscape).
    ScreenOrientation orientation() const;

    // Throws std::invalid_argument for a size or dpi that is not positive.
    void SetScreenSize(int width, int height);
    void SetDpi(float dpi);
    void SetOrientation(ScreenOrientation orientation) { orientation_ = orientation; }
    void ClearOrientation() { orientation_.reset(); }

    // The override when set, else what the network interfaces said at the latest read. The
    // interfaces are read at most once per kReachabilityPollSeconds of real time: asking every
    // frame would cost a netlink dump per frame.
    static constexpr double kReachabilityPollSeconds = 1.0;
    NetworkReachability networkReachability() const;
    // Replaces the interface reader and the real-time clock (seconds) the polling uses; empty
    // functions bring back the system's. The next question reads afresh.
    void SetReachabilitySource(std::function<NetworkReachability()> read, std::function<double()> nowSeconds);
    void OverrideNetworkReachability(NetworkReachability reachability) { reachability_ = reachability; }
    void ClearNetworkReachabilityOverride() {
        reachability_.reset();
        hasPolled_ = false;
    }

    // The classification behind networkReachability(), for a list from getifaddrs: reachable over
    // the local network when an interface other than loopback is up and has a routable IPv4 or
    // IPv6 address (link-local addresses do not count: they appear without any network).
    static NetworkReachability ReachabilityOf(const ifaddrs* interfaces);
    static NetworkReachability ReadNetworkReachability();

    // The MemTotal line of a /proc/meminfo text, in MiB; 0 when it is missing or malformed.
    static int MemoryMBFromMeminfo(const char* text);

private:
    int screenWidth_ = kDefaultScreenWidth;
    int screenHeight_ = kDefaultScreenHeight;
    float dpi_ = kDefaultDpi;
    std::optional<ScreenOrientation> orientation_;
    std::optional<NetworkReachability> reachability_;
    std::function<NetworkReachability()> readReachability_;
    std::function<double()> nowSeconds_;
    mutable NetworkReachability polled_ = NetworkReachability::NotReachable;
    mutable double polledAt_ = 0;
    mutable bool hasPolled_ = false;
};

} // namespace engine
