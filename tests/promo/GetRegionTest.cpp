/*
 * Drives the region lookup against a loopback server and checks what it leaves in the "IsRussia"
 * preference, in the log and in the server's hit counts. The lookup runs in two stages: after a 2
 * s wait it asks one address for the device's IP, then puts that IP into the path of a second
 * request that returns the country. A stage that fails must log its error and leave the stored
 * value as it was. Simulated time and counted hits let the tests tell a request not yet made from
 * one never made. The last test covers how the tracking hook registers its instance.
 */
#include <gtest/gtest.h>

#include "engine/services/PlayerPrefs.h"
#include "promo/AppTracking.h"
#include "promo/GDPRScript.h"
#include "promo/GetRegion.h"
#include "tests/promo/PromoTestKit.h"

namespace {

using promotest::PromoTest;
using promotest::Settle;

class GetRegionTest : public PromoTest {
protected:
    engine::testing::LoopbackHttpServer server;

    // Runs one whole lookup; routes and the starting preference must be in place before the call.
    // The checks straddle the delay: at 1.9 s no request may have gone out, and the further 0.2 s
    // brings the total to 2.1 s, past the wait.
    void Run(const std::string& ipUrl) {
        auto& s = InHouseSettings::Get();
        s.ipLookupUrl = ipUrl;
        s.geoIpUrl = server.Url("/geo/");
        world.Add<GetRegion>("Region");
        // The server belongs to the fixture and outlives each world restart, so its count carries
        // over between cases; only the difference from this baseline means anything.
        const int hits = server.Hits("/ip");
        world.Step();
        world.Advance(1.9);
        EXPECT_EQ(server.Hits("/ip"), hits);  // waits 2 s first
        world.Advance(0.2);
        Settle(world);
    }
    bool Logged(const std::string& line) { return world.runtime().GetLog().Contains(line); }
};

TEST_F(GetRegionTest, AWellFormedAnswerWithACountryWritesTheKey) {
    struct Case {
        const char* name;
        std::string ip;
        int geoStatus;
        std::string geo;
        int before;  // -1: absent
        // Uses the same code as before: -1 means the key must still be absent.
        int after;
        const char* error;
    };
    // Starting values are chosen so that a wrong write shows. The "geo 500" row starts at 1 and
    // its body names Germany, so a lookup that ignored the status would leave 0. The row "letter
    // case differs" ends at 0 because the country name is compared exactly.
    const Case cases[] = {
        {"russia", "203.0.113.7", 200, R"({"ip": "203.0.113.7", "country_name": "Russia"})", 0, 1, nullptr},
        {"other country", "203.0.113.7", 200, R"({"country_name": "Germany"})", 1, 0, nullptr},
        {"letter case differs", "203.0.113.7", 200, R"({"country_name": "russia"})", 1, 0, nullptr},
        {"ipv6", "2001:db8::1", 200, R"({"country_name": "Russia"})", -1, 1, nullptr},
        {"ip with newline", "203.0.113.7\n", 200, R"({"country_name": "Russia"})", -1, 1, nullptr},
        {"error without country", "203.0.113.7", 200, R"({"error": true, "reason": "RateLimited"})", 1, 1,
         "Failed to get country data"},
        {"geo 500", "203.0.113.7", 500, R"({"country_name": "Germany"})", 1, 1, "Failed to get country data"},
        {"geo not json", "203.0.113.7", 200, "<html>Too many requests</html>", 1, 1, "Failed to get country data"},
        {"empty ip", "", 200, R"({"country_name": "Germany"})", 1, 1, "Failed to get IP address"},
        {"ip with slash", "1.2.3.4/../x", 200, R"({"country_name": "Germany"})", -1, -1, "Failed to get IP address"},
        {"html ip", "<html>hi</html>", 200, R"({"country_name": "Germany"})", 1, 1, "Failed to get IP address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.Restart();
        // A row with -1 sets nothing and relies on the restart having dropped the key that earlier
        // rows wrote.
        if (c.before >= 0) engine::PlayerPrefs::SetInt("IsRussia", c.before);
        server.Route("/ip", 200, c.ip);
        std::string ip = c.ip;
        // The route is registered under the trimmed address, so the newline row passes only if the
        // lookup strips the line end before building the path.
        if (ip.ends_with("\n")) ip.pop_back();
        const std::string geoPath = "/geo/" + ip + "/json/";
        server.Route(geoPath, c.geoStatus, c.geo);
        const int geoHits = server.Hits(geoPath);
        Run(server.Url("/ip"));
        EXPECT_EQ(engine::PlayerPrefs::HasKey("IsRussia") ? engine::PlayerPrefs::GetInt("IsRussia") : -1, c.after);
        if (c.error) {
            EXPECT_TRUE(Logged(c.error));
        }
        // A null pointer can't be made into a std::string, hence the fallback. Only a rejected IP
        // must stop the second request; rows that fail on the country do reach it.
        if (std::string(c.error ? c.error : "") == "Failed to get IP address") {
            EXPECT_EQ(server.Hits(geoPath), geoHits);
        }
    }
}

TEST_F(GetRegionTest, NoNetworkKeepsTheEarlierValue) {
    engine::PlayerPrefs::SetInt("IsRussia", 1);
    Run(server.RefusedUrl("/ip"));
    EXPECT_TRUE(Logged("Failed to get IP address"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsRussia"), 1);
}

// Without a service address the lookup is off: one info line, no error, no request, nothing
// written, not even after the 2 s a lookup would wait. With both addresses set a refused request
// is still the error above (NoNetworkKeepsTheEarlierValue).
TEST_F(GetRegionTest, WithoutAServiceAddressTheLookupIsOffAndLogsNoError) {
    struct Case {
        const char* name;
        bool ip, geo;
    };
    const Case cases[] = {{"neither", false, false}, {"no public-ip service", false, true}, {"no geo-ip service", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.Restart();
        server.Route("/ip", 200, "203.0.113.7");
        server.Route("/geo/203.0.113.7/json/", 200, R"({"country_name": "Russia"})");
        auto& s = InHouseSettings::Get();
        s.ipLookupUrl = c.ip ? server.Url("/ip") : "";
        s.geoIpUrl = c.geo ? server.Url("/geo/") : "";
        const int hits = server.Hits("/ip") + server.Hits("/geo/203.0.113.7/json/");
        world.Add<GetRegion>("Region");
        world.Step();
        world.Advance(3);
        Settle(world);
        // Counts entries at any level other than Info as problems, so a warning fails the case
        // too, whatever its text.
        int infos = 0, problems = 0;
        for (const auto& e : world.runtime().GetLog().Entries()) {
            if (e.message == "Region lookup off: no lookup service address is set") infos += e.level == engine::LogLevel::Info;
            problems += e.level != engine::LogLevel::Info;
        }
        EXPECT_EQ(infos, 1);
        EXPECT_EQ(problems, 0);
        EXPECT_FALSE(Logged("Failed to get IP address"));
        EXPECT_EQ(server.Hits("/ip") + server.Hits("/geo/203.0.113.7/json/"), hits);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsRussia"));
    }
}

// The check is strict because its input ends up in a URL path: a slash, a trailing space, a host
// name or an IPv6 zone suffix is refused, as is an address with three parts.
TEST(GetRegion, IpLiterals) {
    const std::pair<const char*, bool> cases[] = {
        {"203.0.113.7", true}, {"2001:db8::1", true}, {"::1", true},     {"", false},
        {"1.2.3", false},      {"1.2.3.4/", false},   {"a.b.c.d", false}, {"1.2.3.4 ", false},
        {"example.com", false}, {"fe80::1%eth0", false},
    };
    for (auto [text, ok] : cases) EXPECT_EQ(GetRegion::IsIpLiteral(text), ok) << text;
}

// The tracking hook keeps the first instance; a second stays and is never registered, and its end
// leaves the first in place. The consent hook starts beside them without touching the preferences.
TEST_F(GetRegionTest, TheTrackingHookRegistersOnlyTheFirstInstance) {
    auto& first = world.Add<AppTracking>("Tracking");
    auto& second = world.Add<AppTracking>("Tracking2");
    world.Add<GDPRScript>("Consent");
    world.Step();
    EXPECT_EQ(AppTracking::Instance(), &first);
    EXPECT_TRUE(second.GetGameObject().IsAlive());
    engine::Object::Destroy(&second.GetGameObject());
    world.Step();
    EXPECT_EQ(AppTracking::Instance(), &first);
    first.ShowTracking();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("IsRussia"));
    // The second instance is already gone, so ending the registered one must leave the hook empty.
    engine::Object::Destroy(&first.GetGameObject());
    world.Step();
    EXPECT_EQ(AppTracking::Instance(), nullptr);
}

}  // namespace
