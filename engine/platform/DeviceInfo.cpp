/*
 * Answers questions about installed memory, screen and network from the operating system and from
 * values the host sets. Memory comes from sysinfo, with the meminfo text as the fallback, and both
 * paths end in whole MiB clamped to int. A reachability question goes through the override, then a
 * cached answer, then a replaceable reader or a fresh scan of the interface list. The cache is
 * refreshed inside a const method, so asking can change state.
 */
#include "engine/platform/DeviceInfo.h"

#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <iterator>
#include <limits>
#include <net/if.h>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <sys/sysinfo.h>
#endif
#include <utility>

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
constexpr unsigned long long kMebibyte = 1024ULL * 1024ULL;
#endif

int ClampToInt(unsigned long long value) {
    return value > static_cast<unsigned long long>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(value);
}

// Reads sa_family first, because it decides which sockaddr layout the pointer may be cast to. The
// address must not be null.
bool IsRoutable(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        // In host order the first octet is the top byte, so the shifts below work on any CPU:
        // 0x7F000001 >> 24 is 127.
        std::uint32_t host = ntohl(v4->sin_addr.s_addr);
        bool loopback = (host >> 24) == 127;
        bool linkLocal = (host >> 16) == 0xA9FE;  // 169.254/16
        return host != 0 && !loopback && !linkLocal;
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        const in6_addr& a = v6->sin6_addr;
        // Link-local is a 10-bit prefix, so the mask keeps two bits of the second byte: 0xBF gives
        // 0x80 and matches, 0xC0 does not.
        bool linkLocal = a.s6_addr[0] == 0xFE && (a.s6_addr[1] & 0xC0) == 0x80;
        return !IN6_IS_ADDR_UNSPECIFIED(&a) && !IN6_IS_ADDR_LOOPBACK(&a) && !linkLocal;
    }
    // AF_PACKET entries carry a hardware address, which every interface has, cable or not.
    return false;
}

} // namespace

int DeviceInfo::MemoryMBFromMeminfo(const char* text) {
    const char* line = std::strstr(text, "MemTotal:");
    if (line == nullptr) {
        return 0;
    }
    unsigned long long kibibytes = 0;
    char unit[8] = {};
    // Both fields must parse, and %7s leaves room for the terminator in unit. "MemTotal: 16315412
    // kB" gives 16315412 / 1024 = 15933.
    if (std::sscanf(line, "MemTotal: %llu %7s", &kibibytes, unit) != 2 || std::strcmp(unit, "kB") != 0) {
        return 0;
    }
    return ClampToInt(kibibytes / 1024ULL);
}

int DeviceInfo::SystemMemoryMB() const {
#ifdef __EMSCRIPTEN__
    // A page learns only the browser's rounded figure (navigator.deviceMemory, in GiB; some browsers
    // give none, and then 0 says unknown).
    return EM_ASM_INT({ return navigator.deviceMemory ? Math.round(navigator.deviceMemory * 1024) : 0; });
#else
    struct sysinfo info {};
    if (::sysinfo(&info) == 0 && info.totalram > 0) {
        // A mem_unit of 0 counts as bytes; otherwise the product below would be 0.
        unsigned long long unit = info.mem_unit == 0 ? 1 : info.mem_unit;
        // Widened before multiplying, since totalram may be 32 bits: 4194304 units of 4096 bytes
        // give 16384 MiB.
        return ClampToInt(static_cast<unsigned long long>(info.totalram) * unit / kMebibyte);
    }
    std::ifstream meminfo("/proc/meminfo");
    std::string text((std::istreambuf_iterator<char>(meminfo)), std::istreambuf_iterator<char>());
    // An unreadable file leaves the text empty, so the parser finds no MemTotal and returns 0.
    return MemoryMBFromMeminfo(text.c_str());
#endif
}

ScreenOrientation DeviceInfo::orientation() const {
    if (orientation_) {
        return *orientation_;
    }
    // A square screen counts as landscape. The other two orientations are only reported when the
    // host sets them.
    return screenWidth_ >= screenHeight_ ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void DeviceInfo::SetScreenSize(int width, int height) {
    // Checked before either field is written, so a throw keeps the previous size whole.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("screen size must be positive, got " + std::to_string(width) + "x" +
                                    std::to_string(height));
    }
    screenWidth_ = width;
    screenHeight_ = height;
}

void DeviceInfo::SetDpi(float dpi) {
    // The isfinite test is needed for NaN, which compares false with dpi <= 0.
    if (!std::isfinite(dpi) || dpi <= 0.0f) {
        throw std::invalid_argument("screen dpi must be positive, got " + std::to_string(dpi));
    }
    dpi_ = dpi;
}

NetworkReachability DeviceInfo::networkReachability() const {
    if (reachability_) return *reachability_;
    const double now = nowSeconds_ ? nowSeconds_()
                                   : std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // A clock that went back (a replaced one) reads afresh rather than waiting for it to catch up.
    if (!hasPolled_ || !(now - polledAt_ < kReachabilityPollSeconds) || now < polledAt_) {
        // The flag and time are stored after the read, so a reader that throws leaves the next
        // call to try again.
        polled_ = readReachability_ ? readReachability_() : ReadNetworkReachability();
        polledAt_ = now;
        hasPolled_ = true;
    }
    return polled_;
}

void DeviceInfo::SetReachabilitySource(std::function<NetworkReachability()> read, std::function<double()> nowSeconds) {
    readReachability_ = std::move(read);
    nowSeconds_ = std::move(nowSeconds);
    // polledAt_ came from the previous clock and cannot be compared with the new one. An override
    // still wins over the new reader.
    hasPolled_ = false;
}

NetworkReachability DeviceInfo::ReachabilityOf(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        bool up = (entry->ifa_flags & IFF_UP) != 0;
        bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // getifaddrs may list an interface without an address, so the null test must come before
        // IsRoutable.
        if (up && !loopback && entry->ifa_addr != nullptr && IsRoutable(entry->ifa_addr)) {
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        }
    }
    // A desktop cannot tell a phone's carrier network apart; hosts that can use the override.
    return NetworkReachability::NotReachable;
}

NetworkReachability DeviceInfo::ReadNetworkReachability() {
#ifdef __EMSCRIPTEN__
    // A page sees no network interfaces; the browser says whether it is online.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                            : NetworkReachability::NotReachable;
#else
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) {
        return NetworkReachability::NotReachable;
    }
    // The result is a plain enum that keeps no pointer into the list, so the list can be freed
    // before returning.
    NetworkReachability result = ReachabilityOf(interfaces);
    ::freeifaddrs(interfaces);
    return result;
#endif
}

} // namespace engine
