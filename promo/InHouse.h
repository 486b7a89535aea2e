// The kinds of in-house (cross-promotion) ad places; the names appear in cache file names and in
// analytics texts, so they are spelled as the publisher's tools expect.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class InHouse : std::int32_t {
    TopBanner = 0,
    SmartBanner = 1,
    Icon = 2,
    Big = 3,
    Native = 4,
    InhouseAd = 5,
    AppOpen = 6,
    LevelAd = 7,
};

// "TopBanner", "SmartBanner", ...; "Unknown" for a value outside the list.
const char* InHouseName(InHouse kind);
std::optional<InHouse> InHouseFromName(std::string_view name);
