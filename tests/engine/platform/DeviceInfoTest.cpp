/*
 * Checks the memory, screen and network answers of DeviceInfo on Linux, largely from made-up
 * input: meminfo text, a hand-built ifaddrs list, and an injected reader with its own clock. The
 * parsing and classifying functions are static and take their data as arguments. An instance holds
 * the screen values, the overrides for orientation and reachability, and the last reachability
 * reading. The memory comparison and the plain override case are checked against what the running
 * machine reports.
 */
#include "engine/platform/DeviceInfo.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <iterator>
#include <list>
#include <net/if.h>
#include <netinet/in.h>
#include <stdexcept>

namespace {

using engine::DeviceInfo;
using engine::NetworkReachability;
using engine::ScreenOrientation;

TEST(DeviceInfo, MemoryMatchesTheKernelsCount) {
    std::ifstream meminfo("/proc/meminfo");
    std::string text((std::istreambuf_iterator<char>(meminfo)), std::istreambuf_iterator<char>());
    int fromProc = DeviceInfo::MemoryMBFromMeminfo(text.c_str());
    // The parser returns 0 for text it can't use, so without this guard two failed readings could
    // agree with each other.
    ASSERT_GT(fromProc, 0);
    EXPECT_NEAR(DeviceInfo().SystemMemoryMB(), fromProc, 1);
}

TEST(DeviceInfo, ParsesMeminfoText) {
    // Kilobytes are divided by 1024 and rounded down: 16318548 gives 15936, and 1023 gives 0. The
    // MemTotal line may stand anywhere in the text. A missing line, a value that is no number or a
    // unit other than kB gives 0.
    const std::pair<const char*, int> cases[] = {
        {"MemTotal:       16318548 kB\nMemFree: 1 kB\n", 15936},
        {"MemFree:  100 kB\nMemTotal: 2048 kB\n", 2},
        {"MemTotal: 1023 kB\n", 0},
        {"MemFree: 100 kB\n", 0},
        {"MemTotal: lots kB\n", 0},
        {"MemTotal: 2048 MB\n", 0},
        {"", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(DeviceInfo::MemoryMBFromMeminfo(text), expected) << text;
    }
}

TEST(DeviceInfo, HeadlessScreenDefaults) {
    DeviceInfo device;
    EXPECT_EQ(device.screenWidth(), 1920);
    EXPECT_EQ(device.screenHeight(), 1080);
    EXPECT_FLOAT_EQ(device.dpi(), 160.0f);
    EXPECT_EQ(device.orientation(), ScreenOrientation::LandscapeLeft);
}

TEST(DeviceInfo, OrientationFollowsSizeUnlessSet) {
    DeviceInfo device;
    device.SetScreenSize(720, 1280);
    EXPECT_EQ(device.orientation(), ScreenOrientation::Portrait);
    device.SetOrientation(ScreenOrientation::PortraitUpsideDown);
    device.SetScreenSize(1280, 720);
    EXPECT_EQ(device.orientation(), ScreenOrientation::PortraitUpsideDown);
    // Clearing derives the orientation from the size held now, 1280 by 720, not from the one in
    // force when the override was set.
    device.ClearOrientation();
    EXPECT_EQ(device.orientation(), ScreenOrientation::LandscapeLeft);
    // With neither side longer, a square screen counts as landscape.
    device.SetScreenSize(800, 800);
    EXPECT_EQ(device.orientation(), ScreenOrientation::LandscapeLeft);
}

TEST(DeviceInfo, RejectsImpossibleScreens) {
    DeviceInfo device;
    EXPECT_THROW(device.SetScreenSize(0, 1080), std::invalid_argument);
    EXPECT_THROW(device.SetScreenSize(1920, -1), std::invalid_argument);
    EXPECT_THROW(device.SetDpi(0.0f), std::invalid_argument);
    // NaN compares false with every number, so a check for dpi <= 0 alone would let it through.
    EXPECT_THROW(device.SetDpi(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    // A refused call must leave the earlier values in place, including the valid half of a
    // rejected size.
    EXPECT_EQ(device.screenWidth(), 1920);
    EXPECT_FLOAT_EQ(device.dpi(), 160.0f);
    device.SetDpi(326.0f);
    EXPECT_FLOAT_EQ(device.dpi(), 326.0f);
}

// Builds the linked list getifaddrs would return, one entry per interface address.
class FakeInterfaces {
public:
    // Appends one entry and returns the object for chaining. The address text is parsed for the
    // two IP families and ignored otherwise, so it may be null there. AF_PACKET gets an address
    // that holds just its family, and any other family, such as 0, leaves ifa_addr null, as
    // getifaddrs reports an interface without an address.
    FakeInterfaces& Add(const char* name, unsigned flags, int family, const char* address) {
        Entry& entry = entries_.emplace_back();
        entry.name = name;
        entry.node.ifa_name = entry.name.data();
        entry.node.ifa_flags = flags;
        if (family == AF_INET) {
            auto* v4 = reinterpret_cast<sockaddr_in*>(&entry.address);
            v4->sin_family = AF_INET;
            inet_pton(AF_INET, address, &v4->sin_addr);
            entry.node.ifa_addr = reinterpret_cast<sockaddr*>(&entry.address);
        } else if (family == AF_INET6) {
            auto* v6 = reinterpret_cast<sockaddr_in6*>(&entry.address);
            v6->sin6_family = AF_INET6;
            inet_pton(AF_INET6, address, &v6->sin6_addr);
            entry.node.ifa_addr = reinterpret_cast<sockaddr*>(&entry.address);
        } else if (family == AF_PACKET) {
            entry.address.ss_family = AF_PACKET;
            entry.node.ifa_addr = reinterpret_cast<sockaddr*>(&entry.address);
        }
        return *this;
    }
    // Links the entries here rather than in Add, since a copied list has nodes of its own.
    const ifaddrs* list() {
        // Walking from the back lets each node point at one already linked; the last gets null and
        // the first added is returned. An empty list gives null. The nodes belong to this object
        // and stay valid as long as it does.
        ifaddrs* next = nullptr;
        for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
            // In a copied list the name and address pointers still refer to the entries copied
            // from, so they are set again to this entry's own storage. Entries without an address
            // keep their null.
            entry->node.ifa_name = entry->name.data();
            if (entry->node.ifa_addr != nullptr) {
                entry->node.ifa_addr = reinterpret_cast<sockaddr*>(&entry->address);
            }
            entry->node.ifa_next = next;
            next = &entry->node;
        }
        return next;
    }

private:
    struct Entry {
        std::string name;
        ifaddrs node{};
        sockaddr_storage address{};
    };
    std::list<Entry> entries_;  // stable addresses for the links
};

constexpr unsigned kUp = IFF_UP | IFF_RUNNING;
constexpr unsigned kLoopback = IFF_UP | IFF_RUNNING | IFF_LOOPBACK;

TEST(DeviceInfo, ClassifiesInterfaces) {
    struct Case {
        const char* name;
        FakeInterfaces interfaces;
        NetworkReachability expected;
    };
    // An interface counts when it is up, is not a loopback, and has an IPv4 or IPv6 address that
    // is not link-local; 169.254.x.x and fe80:: addresses work on their own link alone. The last
    // case shows that the loopback flag decides even when the address itself would pass.
    Case cases[] = {
        {"none", FakeInterfaces(), NetworkReachability::NotReachable},
        {"loopback only",
         FakeInterfaces().Add("lo", kLoopback, AF_INET, "127.0.0.1").Add("lo", kLoopback, AF_INET6, "::1"),
         NetworkReachability::NotReachable},
        {"ethernet with ipv4",
         FakeInterfaces().Add("lo", kLoopback, AF_INET, "127.0.0.1").Add("eth0", kUp, AF_INET, "192.168.1.20"),
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"ethernet with global ipv6", FakeInterfaces().Add("eth0", kUp, AF_INET6, "2001:db8::5"),
         NetworkReachability::ReachableViaLocalAreaNetwork},
        {"interface down", FakeInterfaces().Add("eth0", 0, AF_INET, "192.168.1.20"), NetworkReachability::NotReachable},
        {"hardware address only", FakeInterfaces().Add("eth0", kUp, AF_PACKET, nullptr),
         NetworkReachability::NotReachable},
        {"no address at all", FakeInterfaces().Add("tun0", kUp, 0, nullptr), NetworkReachability::NotReachable},
        {"ipv4 link-local", FakeInterfaces().Add("eth0", kUp, AF_INET, "169.254.3.4"),
         NetworkReachability::NotReachable},
        {"ipv6 link-local", FakeInterfaces().Add("wlan0", kUp, AF_INET6, "fe80::1"), NetworkReachability::NotReachable},
        {"loopback flag with a routable address", FakeInterfaces().Add("lo", kLoopback, AF_INET, "10.1.2.3"),
         NetworkReachability::NotReachable},
    };
    for (Case& c : cases) {
        EXPECT_EQ(DeviceInfo::ReachabilityOf(c.interfaces.list()), c.expected) << c.name;
    }
}

TEST(DeviceInfo, ReachabilityOverrideWinsUntilCleared) {
    DeviceInfo device;
    // Without an override the instance must agree with a direct read of the machine, whatever its
    // network state is.
    EXPECT_EQ(device.networkReachability(), DeviceInfo::ReadNetworkReachability());
    device.OverrideNetworkReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(device.networkReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // NotReachable is an override like any other and must not be taken for having none.
    device.OverrideNetworkReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(device.networkReachability(), NetworkReachability::NotReachable);
    device.ClearNetworkReachabilityOverride();
    EXPECT_EQ(device.networkReachability(), DeviceInfo::ReadNetworkReachability());
}

} // namespace

namespace {

// Reachability is a state of the platform: the interfaces are read at most once a second of real
// time, however often a frame asks.
TEST(DeviceInfo, ReachabilityIsReadAtMostOncePerSecond) {
    DeviceInfo device;
    int reads = 0;
    double now = 100.0;
    auto answer = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Both lambdas capture by reference, so the steps below steer the device by changing now and
    // answer.
    device.SetReachabilitySource([&] { ++reads; return answer; }, [&] { return now; });
    struct Step {
        double at;
        NetworkReachability answerNow;
        int readsAfter;
        NetworkReachability seen;
    };
    // At 100.99 the reading is 0.99 s old and is kept; at 101.0 it is exactly one second old and
    // is read again. The next reading counts from there, so 101.5 still sees the old answer. At
    // 50.0 the clock has gone backwards, which also forces a read instead of holding the old value
    // until the clock catches up.
    const Step steps[] = {
        {100.0, NetworkReachability::ReachableViaLocalAreaNetwork, 1, NetworkReachability::ReachableViaLocalAreaNetwork},
        {100.0, NetworkReachability::NotReachable, 1, NetworkReachability::ReachableViaLocalAreaNetwork},
        {100.99, NetworkReachability::NotReachable, 1, NetworkReachability::ReachableViaLocalAreaNetwork},
        {101.0, NetworkReachability::NotReachable, 2, NetworkReachability::NotReachable},
        {101.5, NetworkReachability::ReachableViaLocalAreaNetwork, 2, NetworkReachability::NotReachable},
        {50.0, NetworkReachability::ReachableViaLocalAreaNetwork, 3, NetworkReachability::ReachableViaLocalAreaNetwork},
    };
    for (const Step& step : steps) {
        now = step.at;
        answer = step.answerNow;
        // Sixty calls at one clock value add at most one read.
        for (int frame = 0; frame < 60; ++frame) EXPECT_EQ(device.networkReachability(), step.seen) << step.at;
        EXPECT_EQ(reads, step.readsAfter) << step.at;
    }
    // The override answers without reading; clearing it reads afresh.
    device.OverrideNetworkReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(device.networkReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(reads, 3);
    device.ClearNetworkReachabilityOverride();
    // The clock still stands at 50.0, the time of the third read, so the fourth read shows that
    // clearing the override also drops the kept reading.
    answer = NetworkReachability::NotReachable;
    EXPECT_EQ(device.networkReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(reads, 4);
}

}  // namespace
