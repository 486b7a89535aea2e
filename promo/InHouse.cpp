/*
 * Converts between ad kinds and their names through one table, where a name's position is the
 * enumerator's numeric value in both directions.
 */
#include "promo/InHouse.h"

#include <array>

namespace {
// Keep this in enumerator order: entry 5 must be "InhouseAd" because InHouse::InhouseAd is 5.
constexpr std::array<const char*, 8> kNames = {"TopBanner", "SmartBanner", "Icon",   "Big",
                                               "Native",    "InhouseAd",   "AppOpen", "LevelAd"};
}

const char* InHouseName(InHouse kind) {
    const auto i = static_cast<std::int32_t>(kind);
    return i >= 0 && i < static_cast<std::int32_t>(kNames.size()) ? kNames[static_cast<std::size_t>(i)] : "Unknown";
}

std::optional<InHouse> InHouseFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<InHouse>(i);
    // The match is exact, capitals included, so "icon" ends here, and so does "Unknown".
    return std::nullopt;
}
